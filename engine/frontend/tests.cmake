# Tests of engine/frontend, included from engine/tests/CMakeLists.txt (paths are absolute). They
# need no display: drawing goes to SDL's software renderer in memory.
pushers_test(engine_frontend_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/letterbox_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/geometry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/pointer_events_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ui_dispatch_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/ui_dump_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/synth_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/window_memory_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/scene_render_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/partial_redraw_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/dirty_areas_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/request_watch_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/shape_raster_test.cpp
  DEPS pushers_frontend)

# The drawing of the puzzle scene on the software renderer; the board is linked here only.
pushers_benchmark(engine_frontend_bench SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/bench/scene_bench.cpp
  DEPS pushers_frontend pushers_board pushers_looks)

# The window system's event pump on a real X display, under Xvfb where xvfb-run is installed
# (scripts/setup installs it).
find_program(PUSHERS_XVFB_RUN xvfb-run)
if(PUSHERS_TESTS AND PUSHERS_XVFB_RUN)
  add_executable(engine_window_tests ${CMAKE_CURRENT_LIST_DIR}/tests/event_pump_test.cpp)
  target_link_libraries(engine_window_tests PRIVATE pushers_frontend GTest::gtest GTest::gtest_main pushers_warnings)
  add_test(NAME engine_window_tests
           COMMAND ${PUSHERS_XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:engine_window_tests>)
  set_tests_properties(engine_window_tests PROPERTIES TIMEOUT 60)
endif()
