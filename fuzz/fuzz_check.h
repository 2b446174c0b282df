// What the fuzz targets share: a failed expectation reports the case and aborts, so that
// libFuzzer keeps the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void fail(std::string_view what) {
  std::fprintf(stderr, "fuzz expectation failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

inline void expect(bool holds, std::string_view what) {
  if (!holds) fail(what);
}

// A file of this process's own in a memory-backed folder where there is one: the targets whose
// parser reads a file get their input through it.
std::string scratchFile(std::string_view name);

}  // namespace fuzz
