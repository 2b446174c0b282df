// Folding window events into frames: positions in canvas pixels, no click lost or merged when a
// press and a release (or two clicks) arrive between two frames, Escape as the back key, the game's
// keys in order with their modifiers, and the wheel.
#include <gtest/gtest.h>

#include <vector>

#include "engine/frontend/pointer_events.h"

namespace {

using engine::Vec2;
using engine::frontend::Letterbox;
using engine::frontend::PointerEvents;

SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// A 540 x 960 window: canvas pixels are window points times two.
const Letterbox kHalf = Letterbox::fit({1080, 1920}, {540, 960});

// Feeds events as a frame loop does: each refused event starts the next frame.
std::vector<engine::FrameInput> frames(const std::vector<SDL_Event>& events) {
  PointerEvents p;
  std::vector<engine::FrameInput> out;
  p.beginFrame();
  for (const SDL_Event& e : events)
    if (!p.fold(e, kHalf)) {
      out.push_back(p.frame());
      p.beginFrame();
      EXPECT_TRUE(p.fold(e, kHalf));
    }
  out.push_back(p.frame());
  return out;
}

TEST(PointerEvents, AQuickClickIsOneFrameWithPressAndRelease) {
  const auto f = frames({mouse(SDL_MOUSEBUTTONDOWN, 100, 200), mouse(SDL_MOUSEBUTTONUP, 100, 200)});
  ASSERT_EQ(f.size(), 1u);
  EXPECT_TRUE(f[0].pointerDown);
  EXPECT_TRUE(f[0].pointerUp);
  EXPECT_FALSE(f[0].pointerHeld);
  EXPECT_EQ(f[0].pointer, (Vec2{200, 400}));
}

TEST(PointerEvents, ASecondClickWaitsForTheNextFrame) {
  const auto f = frames({mouse(SDL_MOUSEBUTTONDOWN, 10, 10), mouse(SDL_MOUSEBUTTONUP, 10, 10),
                         mouse(SDL_MOUSEMOTION, 300, 300), mouse(SDL_MOUSEBUTTONDOWN, 300, 300),
                         mouse(SDL_MOUSEBUTTONUP, 300, 300)});
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].pointer, (Vec2{20, 20}));  // the release position stays for the first click
  EXPECT_TRUE(f[1].pointerDown && f[1].pointerUp);
  EXPECT_EQ(f[1].pointer, (Vec2{600, 600}));
}

TEST(PointerEvents, AHeldPointerCarriesOverAndFollowsTheMouse) {
  PointerEvents p;
  p.beginFrame();
  p.fold(mouse(SDL_MOUSEBUTTONDOWN, 50, 50), kHalf);
  p.beginFrame();
  p.fold(mouse(SDL_MOUSEMOTION, 60, 70), kHalf);
  EXPECT_FALSE(p.frame().pointerDown);
  EXPECT_TRUE(p.frame().pointerHeld);
  EXPECT_EQ(p.frame().pointer, (Vec2{120, 140}));
  // Other buttons are not the pointer; losing the focus releases it.
  p.fold(mouse(SDL_MOUSEBUTTONUP, 60, 70, SDL_BUTTON_RIGHT), kHalf);
  EXPECT_TRUE(p.frame().pointerHeld);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  p.fold(focus, kHalf);
  EXPECT_TRUE(p.frame().pointerUp);
  EXPECT_FALSE(p.frame().pointerHeld);
}

TEST(PointerEvents, EscapeIsTheBackKeyAndRepeatsAreIgnored) {
  PointerEvents p;
  p.beginFrame();
  p.fold(key(SDL_KEYDOWN, SDLK_ESCAPE), kHalf);
  EXPECT_TRUE(p.frame().backDown && p.frame().backHeld);
  p.beginFrame();
  p.fold(key(SDL_KEYDOWN, SDLK_ESCAPE, true), kHalf);
  p.fold(key(SDL_KEYDOWN, SDLK_a), kHalf);
  EXPECT_FALSE(p.frame().backDown);
  EXPECT_TRUE(p.frame().backHeld);
  p.beginFrame();
  p.fold(key(SDL_KEYUP, SDLK_ESCAPE), kHalf);
  EXPECT_TRUE(p.frame().backUp);
  EXPECT_FALSE(p.frame().backHeld);
  // Down, up, down in one frame: the second press waits.
  p.beginFrame();
  EXPECT_TRUE(p.fold(key(SDL_KEYDOWN, SDLK_AC_BACK), kHalf));
  EXPECT_TRUE(p.fold(key(SDL_KEYUP, SDLK_AC_BACK), kHalf));
  EXPECT_FALSE(p.fold(key(SDL_KEYDOWN, SDLK_AC_BACK), kHalf));
}

}  // namespace

namespace {

TEST(PointerEvents, KeysArriveInOrderWithModifiersAndTheWheelSumsItsNotches) {
  PointerEvents p;
  p.beginFrame();
  SDL_Event undo = key(SDL_KEYDOWN, SDLK_z);
  undo.key.keysym.mod = KMOD_LCTRL;
  SDL_Event back = key(SDL_KEYDOWN, SDLK_TAB);
  back.key.keysym.mod = KMOD_LSHIFT;
  for (const SDL_Event& e : {key(SDL_KEYDOWN, SDLK_RIGHT), key(SDL_KEYDOWN, SDLK_RIGHT, true), undo, back,
                             key(SDL_KEYDOWN, SDLK_KP_ENTER), key(SDL_KEYDOWN, SDLK_F5)})
    EXPECT_TRUE(p.fold(e, kHalf));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  p.fold(wheel, kHalf);
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling: the notch means the other way
  wheel.wheel.y = 2;
  p.fold(wheel, kHalf);
  const auto& keys = p.frame().keys;
  ASSERT_EQ(keys.size(), 5u) << "F5 is not a key the game reads";
  EXPECT_EQ(keys[0].key, engine::Key::Right);
  EXPECT_TRUE(keys[1].repeat);
  EXPECT_TRUE(keys[2].key == engine::Key::Z && keys[2].ctrl && !keys[2].shift);
  EXPECT_TRUE(keys[3].key == engine::Key::Tab && keys[3].shift);
  EXPECT_EQ(keys[4].key, engine::Key::Enter);
  EXPECT_EQ(p.frame().wheel, (Vec2{0.0f, -3.0f}));
  EXPECT_FALSE(p.frame().backDown) << "a key took the back key's place";
  p.beginFrame();
  EXPECT_TRUE(p.frame().keys.empty());
  EXPECT_EQ(p.frame().wheel, (Vec2{}));
}

// A finger on a touch screen reaches the game as SDL's fingers and, for the first finger, as the
// left button of SDL's touch mouse (the browser's own mouse events for a touch are held back): one
// tap is one press and one release, however the two kinds interleave.
TEST(PointerEvents, ATapOfAFingerIsOnePressAndOneRelease) {
  const auto finger = [](Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.x = x / 540.0f;
    e.tfinger.y = y / 960.0f;
    return e;
  };
  const auto touchMouse = [](Uint32 type, int x, int y) {
    SDL_Event e = mouse(type, x, y);
    if (type == SDL_MOUSEMOTION)
      e.motion.which = SDL_TOUCH_MOUSEID;
    else
      e.button.which = SDL_TOUCH_MOUSEID;
    return e;
  };
  const auto f = frames({finger(SDL_FINGERDOWN, 100, 200), touchMouse(SDL_MOUSEMOTION, 100, 200),
                         touchMouse(SDL_MOUSEBUTTONDOWN, 100, 200), finger(SDL_FINGERMOTION, 101, 201),
                         touchMouse(SDL_MOUSEMOTION, 101, 201), finger(SDL_FINGERUP, 101, 201),
                         touchMouse(SDL_MOUSEBUTTONUP, 101, 201)});
  ASSERT_EQ(f.size(), 1u);
  EXPECT_TRUE(f[0].pointerDown);
  EXPECT_TRUE(f[0].pointerUp);
  EXPECT_FALSE(f[0].pointerHeld);
  EXPECT_EQ(f[0].pointer.x, 202.0f);
  EXPECT_EQ(f[0].pointer.y, 402.0f);
}

// On a high-density screen the frame is drawn in device pixels (the window's size times the
// device pixel ratio) while the pointer comes in window points: a tap on a spot of the canvas as
// drawn lands on that spot, whatever the ratio, the orientation or the bars.
TEST(PointerEvents, ATapLandsWhereTheCanvasIsDrawnAtAnyDevicePixelRatio) {
  const struct {
    const char* screen;
    Vec2 points;  // the window's size in points (CSS pixels in a browser)
    float ratio;  // device pixels per point
  } screens[] = {
      {"phone, portrait", {412, 915}, 2.625f},
      {"phone, landscape", {915, 412}, 2.625f},
      {"tablet", {820, 1180}, 2.0f},
      {"desktop", {1920, 1080}, 1.0f},
      {"odd ratio", {375, 667}, 1.5f},
  };
  const Vec2 canvas{1080, 1920};
  for (const auto& s : screens) {
    const Letterbox pointer = Letterbox::fit(canvas, s.points);
    const Letterbox drawing = Letterbox::fit(canvas, s.points * s.ratio);
    EXPECT_FLOAT_EQ(drawing.scale, pointer.scale * s.ratio) << s.screen << ": the canvas is drawn at device pixels";
    for (const Vec2 spot : {Vec2{540, 960}, Vec2{40, 60}, Vec2{1040, 1880}}) {
      // Where the spot is drawn, in device pixels, and the point the player touches there.
      const Vec2 drawn = drawing.toWindow(spot);
      const Vec2 touched = drawn * (1.0f / s.ratio);
      PointerEvents p;
      p.beginFrame();
      p.fold(mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(touched.x), static_cast<int>(touched.y)), pointer);
      // Within the canvas pixels that one point covers.
      const float slack = 1.0f / pointer.scale;
      EXPECT_NEAR(p.frame().pointer.x, spot.x, slack) << s.screen;
      EXPECT_NEAR(p.frame().pointer.y, spot.y, slack) << s.screen;
    }
  }
}

}  // namespace
