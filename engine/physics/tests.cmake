# Tests and benchmark of engine/physics, included from engine/tests/CMakeLists.txt.
pushers_test(engine_physics_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/contacts_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/queries_test.cpp
  DEPS pushers_engine)

pushers_benchmark(engine_physics_bench SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/physics_bench.cpp
  DEPS pushers_engine)
