// The browser's back gesture (or back button) as the back key. In a browser the page keeps one
// history entry of its own, put back at the player's next touch, click or key after each use; going
// back to the page's first entry is then a press and release of the back key (SDLK_AC_BACK) in the
// next frame, and the page stays. A back gesture with no entry of the page's left (none since the
// last one) leaves the page, as a browser does. Elsewhere there is no such gesture.
#pragma once

namespace engine::frontend {

// Adds the back-key presses made by the browser's back gesture since the last call to SDL's event
// queue; called once per frame, before its events are read.
#ifdef __EMSCRIPTEN__
void pushBrowserBackPresses();
#else
inline void pushBrowserBackPresses() {}
#endif

}  // namespace engine::frontend
