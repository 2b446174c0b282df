// Draws one frame of the engine's scene.
#include "engine/frontend/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/frontend/cpu_clock.h"
#include "engine/frontend/picture_book.h"
#include "engine/frontend/state_looks.h"
#include "engine/frontend/ui_drawing.h"
#include "engine/frontend/ui_tree.h"
#include "engine/frontend/world_drawing.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace engine::frontend {
namespace {

// Captions of a greyed button fade with it.
bool underDisabledButton(const GameObject* o) {
  for (; o && !o->getComponent<Canvas>(); o = o->parent())
    if (const auto* b = o->getComponent<Button>()) return b->look() == Button::Look::Disabled;
  return false;
}

// The whole pixels whose centres lie inside `b`, as a triangle's edges take them.
PixelRect centresInside(const Box& b) {
  const auto edge = [](float v) { return static_cast<int>(std::ceil(v - 0.5f)); };
  return {edge(b.min.x), edge(b.min.y), edge(b.max().x), edge(b.max().y)};
}

// The colour of an image drawn as a big plain rectangle (a rectangle picture without inset or
// edge, filled whole, at least 64 x 64 pixels), or a clear colour when it is drawn otherwise.
Color plainColor(const Image& image, const Picture& picture, const Box& box, Color tint) {
  const bool edge = picture.edgeWidth > 0.0f && picture.edgeColor.a > 0.0f;
  if (picture.shape != ShapeKind::Rect || picture.inset != 0.0f || edge || image.fillAmount() < 1.0f ||
      box.size.x * box.size.y < 64.0f * 64.0f)
    return Color::clear();
  return multiply(multiply(picture.tint, image.color), tint);
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontFiles fonts, const PictureBook& pictures,
                             const StateLooks& looks)
    : painter_(renderer), kept_(renderer), text_(std::move(fonts)), pictures_(pictures), looks_(looks) {
  text_.mayMake = [this] { return mayMake(); };
}

SceneRenderer::Inputs SceneRenderer::inputs(const Engine& engine, const Letterbox& target) const {
  return {&engine,      engine.serial(),      engine.drawVersion(), pictures_.version(), looks_.version(),
          target.scale, target.offset,        target.outer,         barColor,            focusRing,
          emptyBackground};
}

DrawStats SceneRenderer::draw(Engine& engine, const Letterbox& target, bool force) {
  DrawStats stats;
  applyGridLayouts(engine);
  // Nothing that draws changed since the last recording: the frame on screen stands.
  const Inputs now = inputs(engine, target);
  if (!force && !timeDriven_ && now == recorded_) return stats;
  recorded_ = now;
  timeDriven_ = false;
  stats.recorded = true;
  recordFrame(engine, target, stats);
  const std::uint64_t signature = painter_.signature();
  if (!force && signature == shown_) return stats;
  shown_ = signature;
  stats.drawn = true;

  const bool kept = retain && kept_.bind();
  const std::int64_t whole = static_cast<std::int64_t>(target.outer.x) * static_cast<std::int64_t>(target.outer.y);
  std::vector<PixelRect> areas;
  if (kept && !force && kept_.holdsFrame() && painter_.background() == shownBackground_) {
    const PixelRect window{0, 0, static_cast<int>(target.outer.x), static_cast<int>(target.outer.y)};
    for (const PixelRect& a : painter_.settle(changedAreas(shownSteps_, painter_.steps())))
      if (const PixelRect r = intersect(a, window); !r.empty()) areas.push_back(r);
    for (const PixelRect& a : areas) stats.pixels += a.area();
    stats.partial = static_cast<float>(stats.pixels) <= partialLimit * static_cast<float>(whole);
  }
  // The top half of this very frame was drawn ahead (after a change of size): the rest is drawn.
  const std::optional<Ahead> ahead = std::exchange(ahead_, std::nullopt);
  if (kept && ahead && ahead->signature == signature && ahead->outer == target.outer) {
    const PixelRect rest{0, ahead->split, static_cast<int>(target.outer.x), static_cast<int>(target.outer.y)};
    stats.triangles = painter_.submit(painter_.settle({rest}));
    stats.pixels = whole;
  } else if (stats.partial) {
    stats.triangles = painter_.submit(areas);
  } else if (const std::size_t cover = kept ? coverStep(whole) : 0; cover > 0) {
    stats.triangles = drawOverUnderlay(cover, force, target);
    stats.pixels = whole;
  } else if (kept && kept_.underlayHolds(painter_.signature(painter_.steps().size()))) {
    // The overlay went and nothing below it changed: the underlay is the frame.
    kept_.underlayToKept();
    stats.pixels = whole;
  } else {
    stats.triangles = painter_.submit();
    stats.pixels = whole;
  }
  if (kept) {
    kept_.show(stats.partial ? &areas : nullptr);
    shownSteps_ = painter_.steps();
    shownBackground_ = painter_.background();
  } else {
    kept_.drop();
  }
  return stats;
}

bool SceneRenderer::prepare(Engine& engine, const Letterbox& target, double deadline) {
  applyGridLayouts(engine);
  if (retain) kept_.fit();
  makeDeadline_ = deadline;
  madeOne_ = leftSome_ = false;
  DrawStats unused;
  recordFrame(engine, target, unused);
  makeDeadline_ = 0.0;
  ahead_.reset();
  if (leftSome_ || madeOne_) return false;
  if (!retain || target.scale <= 0.0f || !kept_.bind()) return true;
  const int w = static_cast<int>(target.outer.x), h = static_cast<int>(target.outer.y);
  const int split = h / 2;
  painter_.submit(painter_.settle({{0, 0, w, split}}));
  kept_.unbind();
  ahead_ = Ahead{painter_.signature(), target.outer, split};
  return true;
}

bool SceneRenderer::mayMake() {
  if (makeDeadline_ <= 0.0) return true;
  if (!madeOne_ || cpuSeconds() < makeDeadline_) {
    madeOne_ = true;
    return true;
  }
  leftSome_ = true;
  return false;
}

void SceneRenderer::recordFrame(Engine& engine, const Letterbox& target, DrawStats& stats) {
  const Camera* camera = Camera::main(engine);
  const Color bg = camera ? camera->background : emptyBackground;
  // The clear paints the canvas's background; only the bars are painted over it, so that no pass
  // over the whole window is spent on a background rectangle.
  painter_.shapeBudget = shapeBudget;
  painter_.begin(target.scale > 0.0f ? bg : barColor);
  if (target.scale > 0.0f) record(engine, target, camera, stats);
  text_.endFrame();
}

std::size_t SceneRenderer::coverStep(std::int64_t whole) const { return coverStep(painter_.steps(), whole); }

std::size_t SceneRenderer::coverStep(const std::vector<DrawnStep>& steps, std::int64_t whole) const {
  for (std::size_t i = steps.size(); i-- > 1;)
    if (static_cast<float>(steps[i].bounds.area()) >= partialLimit * static_cast<float>(whole)) return i;
  return 0;
}

std::size_t SceneRenderer::drawOverUnderlay(std::size_t cover, bool force, const Letterbox& target) {
  std::size_t triangles = 0;
  const std::uint64_t below = painter_.signature(cover);
  if (!kept_.underlayHolds(below)) {
    // The kept frame holds the frame shown: copied, and redrawn only where the steps below changed
    // since (nowhere, when a dialog just appeared on top of it, or of a panel that was an overlay
    // itself; around the last move and the texts that changed with it, when it came with them).
    const std::vector<DrawnStep>& steps = painter_.steps();
    const std::int64_t whole = static_cast<std::int64_t>(target.outer.x) * static_cast<std::int64_t>(target.outer.y);
    std::vector<PixelRect> areas;
    bool fromKept = !force && kept_.holdsFrame() && painter_.background() == shownBackground_;
    if (fromKept) {
      const PixelRect window{0, 0, static_cast<int>(target.outer.x), static_cast<int>(target.outer.y)};
      const std::vector<DrawnStep> belowSteps(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(cover));
      std::int64_t pixels = 0;
      for (const PixelRect& a : painter_.settle(changedAreas(shownSteps_, belowSteps)))
        if (const PixelRect r = intersect(a, window); !r.empty()) {
          areas.push_back(r);
          pixels += r.area();
        }
      fromKept = static_cast<float>(pixels) <= partialLimit * static_cast<float>(whole);
    }
    const PixelRect hidden = painter_.opaqueInside(cover);
    if (!fromKept && static_cast<float>(hidden.area()) >= partialLimit * static_cast<float>(whole)) {
      // An opaque cover over most of a frame that changed below it (a loading cover shown as its
      // screen changes): no underlay is made, which only a later change of the cover alone would
      // use (and then makes); what shows around the cover is drawn, and the cover.
      if (const std::optional<std::size_t> drawn = drawAroundCover(cover, hidden, target)) return *drawn;
    }
    if (fromKept) {
      kept_.keptToUnderlay(below);
      if (!areas.empty() && kept_.underlayHolds(below) && kept_.bindUnderlay()) {
        triangles += painter_.submit(areas, 0, cover);
        kept_.underlayDrawn(below);
      }
    } else if (kept_.bindUnderlay()) {
      triangles += painter_.submit(0, cover, true);
      kept_.underlayDrawn(below);
    }
    if (!kept_.underlayHolds(below)) {
      kept_.underlayToKept();  // (points the renderer back at the kept frame)
      return painter_.submit();
    }
  }
  kept_.underlayToKept();
  return triangles + painter_.submit(cover, painter_.steps().size(), false);
}

std::optional<std::size_t> SceneRenderer::drawAroundCover(std::size_t cover, const PixelRect& hidden,
                                                          const Letterbox& target) {
  const std::vector<PixelRect> inside{hidden};
  if (painter_.settle(inside) != inside) return std::nullopt;
  const int w = static_cast<int>(target.outer.x), h = static_cast<int>(target.outer.y);
  std::vector<PixelRect> outside;
  for (const PixelRect& r : around({0, 0, w, h}, hidden))
    if (!r.empty()) outside.push_back(r);
  // Each area is drawn whole in itself (cleared, then every step that reaches it), so areas that
  // overlap draw the same pixels twice over.
  std::size_t triangles = painter_.submit(painter_.settle(outside));
  triangles += painter_.submit(inside, cover, painter_.steps().size());
  return triangles;
}

void SceneRenderer::record(Engine& engine, const Letterbox& target, const Camera* camera, DrawStats& stats) {
  const Box canvas = target.canvasArea({kCanvasWidth, kCanvasHeight});
  Triangles& tris = scratch_;
  tris.clear();
  const Vec2 lo = canvas.min, hi = canvas.max(), outer = target.outer;
  const auto bar = [&](Vec2 a, Vec2 b) {
    if (b.x > a.x && b.y > a.y) fillPolygon(tris, {a, {b.x, a.y}, b, {a.x, b.y}}, {barColor}, 0.0f);
  };
  bar({0, 0}, {lo.x, outer.y});
  bar({hi.x, 0}, outer);
  bar({lo.x, 0}, {hi.x, lo.y});
  bar({lo.x, hi.y}, {hi.x, outer.y});
  painter_.add(tris);
  tris.clear();
  painter_.clip(canvas);

  // A step per sprite and line, so that a frame where one moves redraws only around it.
  if (camera) {
    const WorldView view{camera, target};
    for (const WorldItem& item : collectWorld(engine)) {
      if (item.sprite) {
        // Most of the board stands still: its shapes' triangles are made once and reused.
        SpriteShape shape = spriteShape(*item.sprite, view, looks_);
        if (item.sprite->followsAnimator && looks_.moving(StateLooks::animatorAbove(item.sprite->gameObject(), nullptr)))
          timeDriven_ = true;
        if (shape.points.empty()) continue;
        // Drawn from the texture of its shape, on the whole pixel nearest to where it stands.
        const Vec2 at = shape.settle();
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        const std::uint64_t name = shape.name();
        if (painter_.addShape(name, x, y) || !mayMake()) continue;
        shapeTriangles(tris, shape);
        painter_.addShape(tris, name, x, y);
      } else {
        lineTriangles(tris, *item.line, view);
        painter_.add(tris);
      }
      tris.clear();
    }
  }

  std::optional<Box> focusBox;
  for (const UiElement& e : collectUi(engine)) {
    std::optional<Box> clip = canvas;
    if (e.clip) clip = intersect(canvas, unitsBoxToWindow(*e.clip, target));
    if (clip->size.x <= 0.0f || clip->size.y <= 0.0f) continue;
    const Box box = unitsBoxToWindow(e.box, target);
    // Left or right of its clip (a page of a scroll area out of view), nothing of it shows: a
    // text keeps inside its box's width, an image inside its box but for its soft edge and, on a
    // modal panel, the backdrop over the whole canvas.
    const float margin = 2.0f;
    const bool outside = box.min.x >= clip->max().x + margin || box.max().x <= clip->min.x - margin;
    if (e.button && e.button->focused) focusBox = box;
    if (outside && !(e.image && pictures_.find(e.image->sprite).modal)) continue;
    if (e.image && e.image->enabled) {
      const Color tint = e.button ? e.button->tint() : Color::white();
      const Picture& picture = pictures_.find(e.image->sprite);
      painter_.clip(clip);
      // A modal picture's backdrop, over the whole canvas, as a shade.
      if (picture.modal && picture.backdrop.a > 0.0f && box.size.x > 0.0f && box.size.y > 0.0f) {
        Color dim = picture.backdrop;
        dim.a *= e.image->color.a;
        painter_.shade(centresInside(canvas), dim);
      }
      if (const Color plain = plainColor(*e.image, picture, box, tint); plain.a > 0.0f) {
        // A big plain rectangle: its whole pixels as a shade, its soft edge as triangles (none
        // when its clip cuts every side, as for a cover over the whole canvas).
        painter_.shade(centresInside(box), plain);
        const bool edgeShows = box.min.x > clip->min.x || box.min.y > clip->min.y || box.max().x < clip->max().x ||
                               box.max().y < clip->max().y;
        if (edgeShows) {
          softEdge(tris, {box.min, {box.max().x, box.min.y}, box.max(), {box.min.x, box.max().y}}, plain, 1.0f);
          painter_.add(tris);
          tris.clear();
        }
      } else {
        // Drawn from the texture of its picture at its size in whole pixels, on the whole pixel
        // nearest to its corner.
        const Box local{{0.0f, 0.0f}, {std::round(box.size.x), std::round(box.size.y)}};
        const int x = static_cast<int>(std::lround(box.min.x)), y = static_cast<int>(std::lround(box.min.y));
        const std::uint64_t name = imageName(*e.image, picture, local, target.scale, tint, Box{});
        if (!painter_.addShape(name, x, y) && mayMake()) {
          imageTriangles(tris, *e.image, picture, local, target.scale, tint, Box{}, false);
          painter_.addShape(tris, name, x, y);
          tris.clear();
        }
      }
    }
    if (e.text && e.text->enabled && !e.text->text->empty()) {
      painter_.clip(clip);
      const Color tint = underDisabledButton(e.object) ? Color{1.0f, 1.0f, 1.0f, 0.55f} : Color::white();
      text_.draw(painter_, *e.text, box, e.text->fontSize * target.scale, tint);
      ++stats.texts;
    }
  }
  // The keyboard's focus: a ring just outside the focused button, above everything.
  if (focusBox) {
    painter_.clip(canvas);
    const float gap = 10.0f * target.scale;
    const Vec2 size = focusBox->size + Vec2{2.0f * gap, 2.0f * gap};
    std::vector<Vec2> ring = shapeOutline(ShapeKind::RoundedRect, size, 32.0f * target.scale);
    const Vec2 centre = focusBox->min + focusBox->size * 0.5f;
    for (Vec2& p : ring) p = p + centre;
    strokePolygon(tris, ring, 6.0f * target.scale, focusRing, 1.0f);
    painter_.add(tris);
    tris.clear();
  }
  painter_.clip(std::nullopt);
}

}  // namespace engine::frontend
