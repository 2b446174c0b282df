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
