# Tests of engine/store, included from engine/tests/CMakeLists.txt (paths are absolute).

# The game stand-in that the durability and second-process tests start and kill.
add_executable(engine_store_child ${CMAKE_CURRENT_LIST_DIR}/tests/store_child.cpp)
target_link_libraries(engine_store_child PRIVATE pushers_engine pushers_warnings)

pushers_test(engine_store_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/store_test_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/store_contract_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/sqlite_store_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/store_batch_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/open_store_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/durability_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/data_folder_test.cpp
  DEPS pushers_engine)
target_compile_definitions(engine_store_tests PRIVATE STORE_CHILD_PATH="$<TARGET_FILE:engine_store_child>")
add_dependencies(engine_store_tests engine_store_child)
