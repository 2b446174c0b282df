# Sources of engine/ui, added to the engine library.
list(APPEND ENGINE_SOURCES
  ui/ui_rect.cpp
  ui/image.cpp
  ui/button.cpp
  ui/grid_layout.cpp
  ui/scroll_rect.cpp
  ui/line_renderer.cpp
  ui/easing.cpp
  ui/position_tween.cpp
  ui/animator.cpp
  ui/keyboard.cpp)
