// Draws one frame of the engine's scene into an SDL renderer: the letterbox bars, the camera's
// background, the world's sprites and lines through the main camera, then the UI canvases.
// It does not present; the caller may read the pixels first (a screenshot).
//
// The frame is kept in a texture between frames (retained_frame.h) when the renderer can draw
// into one; then only the areas where this frame's steps differ from the last one's are cleared
// and drawn again (dirty_areas.h), and the whole kept frame is copied to the output. A frame drawn
// whole under a big overlay (a fading cover, a dialog's backdrop) keeps what lies below the
// overlay in an underlay texture, so that while only the overlay changes the frame costs a copy
// of the underlay and the overlay's own drawing. UI pictures and world shapes are drawn once into
// textures of their own, each at whole pixels, and copied wherever they appear (painter.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/frontend/font_lookup.h"
#include "engine/frontend/geometry.h"
#include "engine/frontend/letterbox.h"
#include "engine/frontend/painter.h"
#include "engine/frontend/retained_frame.h"
#include "engine/frontend/text_renderer.h"

struct SDL_Renderer;

namespace engine {
class Camera;
class Engine;
}  // namespace engine

namespace engine::frontend {

class PictureBook;
class StateLooks;

struct DrawStats {
  bool recorded = false;      // false: nothing that draws changed, and the frame was not even recorded
  bool drawn = false;         // false: the frame equals the last one drawn and was not sent
  bool partial = false;       // only the changed areas were drawn again
  std::size_t triangles = 0;  // triangles sent
  std::size_t texts = 0;      // labels recorded
  std::int64_t pixels = 0;    // pixels cleared and drawn again
};

class SceneRenderer {
public:
  SceneRenderer(SDL_Renderer* renderer, FontFiles fonts, const PictureBook& pictures, const StateLooks& looks);

  // Records the whole frame and sends it to the renderer when it differs from the last frame sent,
  // or when `force` (then it is drawn whole); `target` fits the canvas into the output's pixels.
  // When it was sent the output holds the whole frame. When nothing was sent the output still
  // holds the last frame's pixels only if nothing else drew meanwhile.
  // A frame is not even recorded, unless forced, while the engine's draw counter, the target, the
  // pictures, the looks and the colours here are as they were at the last recording, and nothing
  // in that recording moved by itself with time (an animator's pose still settling).
  DrawStats draw(Engine& engine, const Letterbox& target, bool force = false);
  // Records the frame without sending it, and fits the kept frame to the output: after a change of
  // the window's size, the pictures and texts at the new scale are made here, before the draw that
  // sends them. They are made while the process's CPU clock (seconds) is below `deadline` (at
  // least one); the rest are left out of the recording for a later call. A call that finds every
  // one made draws the top half of the frame into the kept frame, unshown, and returns true: the
  // next draw of the same frame draws only the rest, then shows it whole.
  bool prepare(Engine& engine, const Letterbox& target, double deadline);
  // Makes the texture the frame is kept in fit the output's size, when it changed (else nothing):
  // a piece of work that prepare() would otherwise do first.
  void fitKeptFrame() {
    if (retain) kept_.fit();
  }

  Color barColor{0.03f, 0.035f, 0.05f, 1.0f};  // around the canvas
  Color focusRing{1.0f, 0.85f, 0.3f, 1.0f};     // around the button that has the keyboard's focus
  // Behind the world when the scene has no camera.
  Color emptyBackground{0.1f, 0.12f, 0.16f, 1.0f};
  // false: every frame is drawn whole straight to the output, as when the renderer cannot draw
  // into a texture.
  bool retain = true;
  // Pixels of the textures that UI pictures and world shapes are drawn once into (each copied
  // wherever it appears); beyond it those not drawn in the last frame go.
  std::int64_t shapeBudget = std::int64_t{4} << 20;
  // Beyond this share of the window changed, the frame is drawn whole.
  float partialLimit = 0.6f;

private:
  // While preparing, whether one more picture or text may be made now (false: it is left for a
  // later call); always true otherwise.
  bool mayMake();
  // The painter's steps for the frame, texts included.
  void recordFrame(Engine& engine, const Letterbox& target, DrawStats& stats);
  void record(Engine& engine, const Letterbox& target, const Camera* camera, DrawStats& stats);
  // What the last recording was made from; equal ones record the same frame.
  struct Inputs {
    const Engine* engine = nullptr;
    std::uint64_t serial = 0, drawVersion = 0, pictures = 0, looks = 0;
    float scale = 0.0f;
    Vec2 offset, outer;
    Color bar, focus, empty;
    friend bool operator==(const Inputs&, const Inputs&) = default;
  };
  Inputs inputs(const Engine& engine, const Letterbox& target) const;
  // The last step (not the first) that covers at least the share of the window beyond which a
  // frame is drawn whole, or 0: a big overlay, below which the steps may be kept in the underlay.
  std::size_t coverStep(std::int64_t whole) const;
  std::size_t coverStep(const std::vector<DrawnStep>& steps, std::int64_t whole) const;
  // Draws the frame whole as the underlay of the steps below `cover` (drawn into it first, unless
  // it holds them) with the steps from `cover` on drawn over it; returns the triangles drawn.
  std::size_t drawOverUnderlay(std::size_t cover, bool force, const Letterbox& target);
  // Draws the frame whole into the kept frame where the opaque part `hidden` of the overlay at
  // `cover` leaves anything below it to see, and only that overlay and what lies on it inside
  // `hidden`; returns the triangles drawn, or nothing when a scaled copy crosses `hidden`'s edge.
  std::optional<std::size_t> drawAroundCover(std::size_t cover, const PixelRect& hidden, const Letterbox& target);

  Painter painter_;
  RetainedFrame kept_;
  std::vector<DrawnStep> shownSteps_;  // the steps of the frame the kept frame holds
  Color shownBackground_{};
  TextRenderer text_;
  const PictureBook& pictures_;
  const StateLooks& looks_;
  std::uint64_t shown_ = 0;  // signature of the last frame sent
  Inputs recorded_;          // what the last recording was made from
  bool timeDriven_ = false;  // the last recording holds a pose that moves with time
  Triangles scratch_;        // kept between frames for its capacity
  // The frame whose top half prepare() drew into the kept frame, and where that half ends.
  struct Ahead {
    std::uint64_t signature = 0;
    Vec2 outer;
    int split = 0;
  };
  std::optional<Ahead> ahead_;
  double makeDeadline_ = 0.0;  // while preparing: the CPU time to stop making pictures and texts at
  bool madeOne_ = false, leftSome_ = false;
};

}  // namespace engine::frontend
