# Tests of engine/ui, included from engine/tests/CMakeLists.txt (paths are absolute).
pushers_test(engine_ui_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tests/ui_rect_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/image_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/button_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/grid_layout_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/scroll_rect_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/line_renderer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/position_tween_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/animator_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/keyboard_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/draw_counter_test.cpp
  DEPS pushers_engine)
