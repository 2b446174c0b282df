# Writes a C++ source that builds a file's bytes into the program, behind a function that returns
# them. Usage: cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DHEADER=PATH -DFUNCTION=NAME -P embed_file.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    " bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp" "// Made by packaging/embed_file.cmake from ${name}: its ${size} bytes.
#include \"${HEADER}\"

namespace {

constexpr unsigned char kBytes[${size}] = {
    ${bytes}};

}  // namespace

std::string_view ${FUNCTION}() { return {reinterpret_cast<const char*>(kBytes), sizeof kBytes}; }
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
