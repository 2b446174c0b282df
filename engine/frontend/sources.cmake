# The desktop front end (engine/frontend): window, drawing, pointer dispatch, sound and captures on
# Debian's SDL2 packages. A library of its own, so that the headless engine and its tests need no
# SDL; programs with a window link pushers_frontend.
find_package(PkgConfig REQUIRED)
if(EMSCRIPTEN)
  # The browser build's own SDL libraries (scripts/web-deps); its fonts come with the page.
  pkg_check_modules(PUSHERS_SDL REQUIRED IMPORTED_TARGET GLOBAL sdl2 SDL2_ttf SDL2_mixer SDL2_image)
else()
  pkg_check_modules(PUSHERS_SDL REQUIRED IMPORTED_TARGET GLOBAL sdl2 SDL2_ttf SDL2_mixer SDL2_image fontconfig)
endif()
find_package(nlohmann_json 3 REQUIRED GLOBAL)

pushers_library(pushers_frontend SOURCES
  frontend/letterbox.cpp
  frontend/geometry.cpp
  frontend/state_looks.cpp
  frontend/ui_tree.cpp
  frontend/ui_dispatch.cpp
  frontend/ui_drawing.cpp
  frontend/world_drawing.cpp
  frontend/ui_dump.cpp
  frontend/synth.cpp
  frontend/pointer_events.cpp
  frontend/dirty_areas.cpp
  frontend/shape_raster.cpp
  frontend/painter.cpp
  frontend/retained_frame.cpp
  frontend/output_warm_up.cpp
  frontend/font_lookup.cpp
  frontend/text_renderer.cpp
  frontend/scene_renderer.cpp
  frontend/screenshot.cpp
  frontend/request_watch.cpp
  frontend/window.cpp
  frontend/window_memory.cpp
  frontend/event_pump.cpp
  frontend/sdl_input.cpp
  frontend/sdl_sound_player.cpp
  frontend/frontend.cpp
  $<$<BOOL:${EMSCRIPTEN}>:frontend/browser_back_web.cpp>
  DEPS pushers_engine PkgConfig::PUSHERS_SDL nlohmann_json::nlohmann_json)
