// Records one frame's drawing as steps and sends it to an SDL renderer.
#include "engine/frontend/painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/frontend/hash.h"
#include "engine/frontend/shape_raster.h"

namespace engine::frontend {
namespace {

Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

template <typename T>
void mixValue(std::uint64_t& h, const T& v) {
  mixBytes(h, &v, sizeof v);
}

void mixClip(std::uint64_t& h, const std::optional<PixelRect>& clip) {
  const PixelRect r = clip.value_or(PixelRect{-1, -1, -1, -1});
  mixValue(h, r);
}

// The whole pixels a box touches.
PixelRect pixelsOf(const Box& b) {
  return {static_cast<int>(std::floor(b.min.x)), static_cast<int>(std::floor(b.min.y)),
          static_cast<int>(std::ceil(b.max().x)), static_cast<int>(std::ceil(b.max().y))};
}

// A pixel of margin around what a step covers: the rasteriser's rounding may reach it.
PixelRect widened(PixelRect r) { return {r.x0 - 1, r.y0 - 1, r.x1 + 1, r.y1 + 1}; }

PixelRect clipped(const PixelRect& r, const std::optional<PixelRect>& clip) { return clip ? intersect(r, *clip) : r; }

// Whether the triangle v[0..2] meets the box [x0, x1] x [y0, y1]: their bounding boxes overlap
// and no side of the triangle has the whole box beyond it. (A fan triangle from a shape's centre
// to its edge has a bounding box that meets far more than the triangle does.)
bool meets(const SDL_Vertex* v, float x0, float y0, float x1, float y1) {
  const SDL_FPoint a = v[0].position, b = v[1].position, c = v[2].position;
  if (std::max({a.x, b.x, c.x}) < x0 || std::min({a.x, b.x, c.x}) > x1 || std::max({a.y, b.y, c.y}) < y0 ||
      std::min({a.y, b.y, c.y}) > y1)
    return false;
  const auto beyond = [&](SDL_FPoint p, SDL_FPoint q, SDL_FPoint r) {
    const float nx = q.y - p.y, ny = p.x - q.x;
    const float side = nx * (r.x - p.x) + ny * (r.y - p.y);
    if (side == 0.0f) return false;
    for (const SDL_FPoint k : {SDL_FPoint{x0, y0}, SDL_FPoint{x1, y0}, SDL_FPoint{x0, y1}, SDL_FPoint{x1, y1}})
      if ((nx * (k.x - p.x) + ny * (k.y - p.y)) * side >= 0.0f) return false;
    return true;
  };
  return !beyond(a, b, c) && !beyond(b, c, a) && !beyond(c, a, b);
}

SDL_Rect sdlRect(const PixelRect& r) { return {r.x0, r.y0, std::max(0, r.x1 - r.x0), std::max(0, r.y1 - r.y0)}; }

}  // namespace

struct Painter::Shapes {
  struct Kept {
    SDL_Texture* texture = nullptr;  // none: the shape draws nothing, or its triangles are kept
    Triangles triangles;             // a big shape's, about its origin
    int x = 0, y = 0, width = 0, height = 0;  // the picture's place about the shape's origin
    // Of one opaque colour, in the picture: then `texture` and `sides` hold only the bands around
    // it (as Op::core tells).
    PixelRect core;
    std::uint32_t coreColor = 0;
    SDL_Texture* sides = nullptr;
    bool drawn() const { return texture || sides || !core.empty(); }
    void destroy() {
      if (texture) SDL_DestroyTexture(texture);
      if (sides) SDL_DestroyTexture(sides);
      texture = sides = nullptr;
    }
    std::uint64_t used = 0;  // the frame that last drew it
  };
  std::unordered_map<std::uint64_t, Kept> byName;
  Triangles moved;  // kept between frames for its capacity
  std::int64_t pixels = 0;
  std::uint64_t frame = 0;

  void drop(std::unordered_map<std::uint64_t, Kept>::iterator at) {
    at->second.destroy();
    pixels -= std::int64_t{at->second.width} * at->second.height;
    byName.erase(at);
  }
  // The least recently drawn go until the rest fit in `budget`; those of the frame just recorded
  // stay, whatever they take.
  void trim(std::int64_t budget) {
    if (pixels <= budget) return;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> order;  // (used, name)
    order.reserve(byName.size());
    for (const auto& [name, kept] : byName) order.emplace_back(kept.used, name);
    std::sort(order.begin(), order.end());
    for (const auto& [used, name] : order) {
      if (pixels <= budget || used >= frame) break;
      drop(byName.find(name));
    }
  }
  ~Shapes() {
    for (auto& [name, kept] : byName) kept.destroy();
  }
};

namespace {
bool isSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}
}  // namespace

Painter::Painter(SDL_Renderer* renderer)
    : renderer_(renderer),
      softwareRenderer_(isSoftware(renderer)),
      vertices_(std::make_unique<std::vector<SDL_Vertex>>()),
      picked_(std::make_unique<std::vector<SDL_Vertex>>()),
      shapes_(std::make_unique<Shapes>()) {}

Painter::~Painter() {
  for (auto& [rgb, texture] : solids_) SDL_DestroyTexture(texture);
}

void Painter::begin(Color background) {
  vertices_->clear();
  ops_.clear();
  steps_.clear();
  background_ = {background.r, background.g, background.b, 1.0f};
  clip_.reset();
  shapes_->trim(shapeBudget);
  ++shapes_->frame;
}

namespace {
constexpr std::int64_t kBiggestShapeTexture = 2048 * 2048;  // pixels

PixelRect pixelsAround(const Triangles& tris) {
  if (tris.empty()) return {};
  const Extent e = extentOf(tris);
  return pixelsOf({e.min, e.max - e.min});
}

// The middle of a big picture where every pixel has the one opaque colour of its centre, in the
// picture's pixels (the inside of a plain panel): filled, which costs the renderer several times
// less than blending a copy of it. Empty for a small picture or one without such a middle.
PixelRect opaqueCore(const ShapePicture& p) {
  constexpr int kSmallest = 64;  // pixels a side, for the core and the picture
  if (p.width < kSmallest || p.height < kSmallest) return {};
  const auto at = [&](int x, int y) { return p.pixels[static_cast<std::size_t>(y * p.width + x)]; };
  const int cx = p.width / 2, cy = p.height / 2;
  const std::uint32_t c = at(cx, cy);
  if ((c >> 24) != 0xffu) return {};
  PixelRect r{cx, cy, cx + 1, cy + 1};
  while (r.x0 > 0 && at(r.x0 - 1, cy) == c) --r.x0;
  while (r.x1 < p.width && at(r.x1, cy) == c) ++r.x1;
  // The rows all of that colour across the centre row's run, up and down from it: each compared
  // with the centre row's run at once (memcmp takes many pixels a step; a big panel has a million).
  const std::uint32_t* run = p.pixels.data() + static_cast<std::size_t>(cy * p.width + r.x0);
  const std::size_t runBytes = static_cast<std::size_t>(r.x1 - r.x0) * sizeof(std::uint32_t);
  const auto rowIs = [&](int y) {
    return std::memcmp(p.pixels.data() + static_cast<std::size_t>(y * p.width + r.x0), run, runBytes) == 0;
  };
  while (r.y0 > 0 && rowIs(r.y0 - 1)) --r.y0;
  while (r.y1 < p.height && rowIs(r.y1)) ++r.y1;
  if (r.x1 - r.x0 < kSmallest || r.y1 - r.y0 < kSmallest) return {};
  return r;
}

// A texture of `width` x `height` pixels, row after row, for copying with blending; null when empty
// or when the renderer refuses it (`failed` then set).
SDL_Texture* textureOf(SDL_Renderer* renderer, const std::uint32_t* pixels, int width, int height, bool& failed) {
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t || SDL_UpdateTexture(t, nullptr, pixels, width * 4) != 0) {
    if (t) SDL_DestroyTexture(t);
    failed = true;
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

// The bands around a picture's plain middle `k` as two small textures: the rows above and below it
// in `rows`, the columns left and right of it in `sides` (a full-window panel's middle is most of
// its half a million pixels, which then need no texture). False when the renderer refuses one.
bool bandTextures(SDL_Renderer* renderer, const ShapePicture& p, const PixelRect& k, SDL_Texture*& rows,
                  SDL_Texture*& sides) {
  const int above = k.y0, below = p.height - k.y1, left = k.x0, right = p.width - k.x1;
  const auto row = [&](int y) { return p.pixels.begin() + static_cast<std::ptrdiff_t>(y) * p.width; };
  std::vector<std::uint32_t> band(row(0), row(above));
  band.insert(band.end(), row(k.y1), row(p.height));
  bool failed = false;
  rows = textureOf(renderer, band.data(), p.width, above + below, failed);
  band.clear();
  for (int y = k.y0; y < k.y1; ++y) {
    band.insert(band.end(), row(y), row(y) + left);
    band.insert(band.end(), row(y) + k.x1, row(y + 1));
  }
  sides = textureOf(renderer, band.data(), left + right, k.y1 - k.y0, failed);
  if (!failed) return true;
  if (rows) SDL_DestroyTexture(rows);
  if (sides) SDL_DestroyTexture(sides);
  rows = sides = nullptr;
  return false;
}

// A shape's texture key apart from every other texture's.
std::uint64_t shapeContent(std::uint64_t name) { return name ^ 0x6a09e667f3bcc909ull; }
}  // namespace

bool Painter::addShape(std::uint64_t name, int x, int y) {
  const auto found = shapes_->byName.find(name);
  if (found == shapes_->byName.end()) return false;
  Shapes::Kept& kept = found->second;
  kept.used = shapes_->frame;
  if (!kept.triangles.empty()) {
    Triangles& moved = shapes_->moved;
    moved = kept.triangles;
    for (Vertex& v : moved) v.position = v.position + Vec2{static_cast<float>(x), static_cast<float>(y)};
    add(moved);
  } else if (kept.drawn()) {
    texture(kept.texture,
            {{static_cast<float>(x + kept.x), static_cast<float>(y + kept.y)},
             {static_cast<float>(kept.width), static_cast<float>(kept.height)}},
            Color::white(), shapeContent(name));
    Op& op = ops_.back();
    op.core = kept.core;
    op.coreColor = kept.coreColor;
    op.sides = kept.sides;
    // (Its band textures are smaller than the picture, which stands at its own size.)
    if (!kept.core.empty()) op.scaled = false;
  }
  return true;
}

void Painter::addShape(const Triangles& tris, std::uint64_t name, int x, int y) {
  Shapes::Kept kept;
  kept.used = shapes_->frame;
  // (One bigger than the output, which the renderer may not take as a texture, keeps its triangles.)
  const PixelRect bounds = pixelsAround(tris);
  const ShapePicture picture = bounds.area() > kBiggestShapeTexture ? ShapePicture{} : rasterise(tris);
  if (picture.pixels.empty() && !bounds.empty()) kept.triangles = tris;
  if (!picture.pixels.empty()) {
    kept.core = opaqueCore(picture);
    if (!kept.core.empty()) {
      kept.coreColor = picture.pixels[static_cast<std::size_t>(kept.core.y0 * picture.width + kept.core.x0)] & 0xffffffu;
      if (!bandTextures(renderer_, picture, kept.core, kept.texture, kept.sides)) kept.core = {};
    }
    bool failed = false;
    if (kept.core.empty()) kept.texture = textureOf(renderer_, picture.pixels.data(), picture.width, picture.height, failed);
    if (failed) {
      // No texture: the triangles themselves, moved to the origin.
      Triangles moved = tris;
      for (Vertex& v : moved) v.position = v.position + Vec2{static_cast<float>(x), static_cast<float>(y)};
      add(moved);
      return;
    }
    kept.x = picture.x;
    kept.y = picture.y;
    kept.width = picture.width;
    kept.height = picture.height;
  }
  if (const auto old = shapes_->byName.find(name); old != shapes_->byName.end()) shapes_->drop(old);
  shapes_->byName.emplace(name, kept);
  shapes_->pixels += std::int64_t{kept.width} * kept.height;
  addShape(name, x, y);
}

std::int64_t Painter::shapePixels() const { return shapes_->pixels; }

Painter::Mesh Painter::appendVertices(const Triangles& tris) {
  Mesh m;
  m.first = vertices_->size();
  float x0 = tris.front().position.x, y0 = tris.front().position.y, x1 = x0, y1 = y0;
  for (const Vertex& v : tris) {
    vertices_->push_back(SDL_Vertex{{v.position.x, v.position.y},
                                    {byte(v.color.r), byte(v.color.g), byte(v.color.b), byte(v.color.a)},
                                    {0.0f, 0.0f}});
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  m.key = kHashSeed;
  mixBytes(m.key, vertices_->data() + m.first, (vertices_->size() - m.first) * sizeof(SDL_Vertex));
  m.bounds = widened(pixelsOf({{x0, y0}, {x1 - x0, y1 - y0}}));
  return m;
}

void Painter::add(const Triangles& tris) {
  if (!tris.empty()) addMesh(appendVertices(tris));
}

void Painter::addMesh(const Mesh& m) {
  Op op;
  op.first = m.first;
  op.count = vertices_->size() - m.first;
  op.clip = clip_;
  DrawnStep step;
  step.key = m.key;
  mixClip(step.key, op.clip);
  step.bounds = clipped(m.bounds, op.clip);
  ops_.push_back(op);
  steps_.push_back(step);
}

void Painter::texture(SDL_Texture* texture, const Box& box, Color tint, std::uint64_t content) {
  Op op;
  op.mesh = false;
  op.texture = texture;
  op.box = box;
  op.tint = tint;
  op.clip = clip_;
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  op.scaled = box.size.x != static_cast<float>(w) || box.size.y != static_cast<float>(h) ||
              box.min.x != std::floor(box.min.x) || box.min.y != std::floor(box.min.y);
  DrawnStep step;
  step.key = kHashSeed ^ 0x5bd1e995u;
  mixValue(step.key, content);
  mixValue(step.key, box);
  mixValue(step.key, tint);
  mixClip(step.key, op.clip);
  step.bounds = clipped(widened(pixelsOf(box)), op.clip);
  ops_.push_back(op);
  steps_.push_back(step);
}

namespace {
constexpr int kSolidTile = 256;  // pixels a side
}  // namespace

SDL_Texture* Painter::solid(std::uint32_t rgb) {
  SDL_Texture*& t = solids_[rgb];
  if (t) return t;
  t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, kSolidTile, kSolidTile);
  if (!t) {
    solids_.erase(rgb);
    return nullptr;
  }
  const std::vector<Uint32> pixels(static_cast<std::size_t>(kSolidTile) * kSolidTile, rgb);
  SDL_UpdateTexture(t, nullptr, pixels.data(), kSolidTile * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

void Painter::shade(const PixelRect& whole, Color color) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // Only what lies in the output is shaded.
  const PixelRect rect = intersect(whole, PixelRect{0, 0, w, h});
  if (rect.empty() || !(color.a > 0.0f)) return;
  // Over nothing but the background, the blend is known: an opaque shade of the blended colour,
  // which the renderer copies without blending.
  const PixelRect shown = clipped(rect, clip_);
  if (color.a < 1.0f && std::none_of(steps_.begin(), steps_.end(),
                                     [&](const DrawnStep& s) { return overlaps(s.bounds, shown); })) {
    const auto over = [&](float c, float b) { return b + (std::clamp(c, 0.0f, 1.0f) - b) * color.a; };
    color = {over(color.r, background_.r), over(color.g, background_.g), over(color.b, background_.b), 1.0f};
  }
  const std::uint32_t rgb = (std::uint32_t{byte(color.r)} << 16) | (std::uint32_t{byte(color.g)} << 8) | byte(color.b);
  SDL_Texture* texture = nullptr;
  if (softwareRenderer_) {
    texture = solid(rgb);
    if (!texture) return;
  }
  Op op;
  op.mesh = false;
  op.shade = true;
  op.texture = texture;
  op.rect = rect;
  op.tint = color;
  op.clip = clip_;
  DrawnStep step;
  step.key = kHashSeed ^ 0x27d4eb2fu;
  mixValue(step.key, rect);
  mixValue(step.key, rgb);
  const Uint8 alpha = byte(color.a);
  mixValue(step.key, alpha);
  mixClip(step.key, op.clip);
  step.bounds = shown;
  ops_.push_back(op);
  steps_.push_back(step);
}

void Painter::clip(const std::optional<Box>& box) {
  if (box)
    clip_ = pixelsOf(*box);
  else
    clip_.reset();
}

std::uint64_t Painter::signature() const { return signature(steps_.size()); }

std::uint64_t Painter::signature(std::size_t count) const {
  std::uint64_t h = kHashSeed;
  mixValue(h, background_);
  for (std::size_t i = 0; i < count && i < steps_.size(); ++i) mixValue(h, steps_[i].key);
  return h;
}

std::vector<PixelRect> Painter::settle(std::vector<PixelRect> areas) const {
  for (bool grown = true; grown;) {
    grown = false;
    for (PixelRect& a : areas)
      for (std::size_t i = 0; i < ops_.size(); ++i) {
        const PixelRect& b = steps_[i].bounds;
        if (!ops_[i].scaled || !overlaps(a, b) || unite(a, b) == a) continue;
        a = unite(a, b);
        grown = true;
      }
    if (grown) areas = mergeAreas(std::move(areas));
  }
  return areas;
}

PixelRect Painter::opaqueInside(std::size_t i) const {
  if (i >= ops_.size()) return {};
  const Op& op = ops_[i];
  PixelRect r;
  if (op.shade && byte(op.tint.a) == 255) {
    r = op.rect;
  } else if (!op.mesh && !op.shade && !op.core.empty() && byte(op.tint.a) == 255) {
    const int x = static_cast<int>(op.box.min.x), y = static_cast<int>(op.box.min.y);
    r = {x + op.core.x0, y + op.core.y0, x + op.core.x1, y + op.core.y1};
  }
  return r.empty() ? PixelRect{} : clipped(r, op.clip);
}

PixelRect Painter::hiddenAbove(std::size_t i, std::size_t last) const {
  PixelRect widest;
  for (std::size_t j = i + 1; j < last && j < ops_.size(); ++j)
    if (const PixelRect r = opaqueInside(j); r.area() > widest.area()) widest = r;
  return widest;
}

std::size_t Painter::submit() { return submit(0, ops_.size(), true); }

std::size_t Painter::submit(std::size_t first, std::size_t last, bool clear) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (clear) {
    SDL_SetRenderDrawColor(renderer_, byte(background_.r), byte(background_.g), byte(background_.b), 255);
    SDL_RenderClear(renderer_);
  }
  const std::size_t drawn = send(std::nullopt, first, std::min(last, ops_.size()));
  SDL_RenderSetClipRect(renderer_, nullptr);
  return drawn;
}

std::size_t Painter::submit(const std::vector<PixelRect>& areas) { return submit(areas, 0, ops_.size()); }

std::size_t Painter::submit(const std::vector<PixelRect>& areas, std::size_t first, std::size_t last) {
  std::size_t drawn = 0;
  for (const PixelRect& area : areas) {
    if (area.empty()) continue;
    const SDL_Rect r = sdlRect(area);
    SDL_RenderSetClipRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, byte(background_.r), byte(background_.g), byte(background_.b), 255);
    SDL_RenderFillRect(renderer_, &r);
    drawn += send(area, first, std::min(last, ops_.size()));
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  return drawn;
}

std::size_t Painter::send(const std::optional<PixelRect>& area, std::size_t first, std::size_t last) {
  std::size_t drawn = 0;
  // The clip last given to the renderer, and the triangles waiting to be sent in one call: all
  // opaque (drawn without blending, which the software renderer does about three times faster) or
  // all not, so a mesh goes out as runs of each kind in its own order. Inside an area only the
  // triangles that can reach it are taken: the software renderer spends about half a microsecond
  // on each triangle it is given, even one that its clip throws away, and a big shape's soft edge
  // is hundreds of them.
  std::optional<std::optional<PixelRect>> current;
  std::vector<SDL_Vertex>& batch = *picked_;
  batch.clear();
  bool batchOpaque = false;
  const auto flush = [&] {
    if (batch.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, batchOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, batch.data(), static_cast<int>(batch.size()), nullptr, 0);
    drawn += batch.size() / 3;
    batch.clear();
  };
  for (std::size_t i = first; i < last; ++i) {
    const Op& op = ops_[i];
    if (area && !overlaps(steps_[i].bounds, *area)) continue;
    std::optional<PixelRect> clip = op.clip;
    if (area) clip = clipped(*area, op.clip);
    if (!current || *current != clip) {
      flush();
      if (clip) {
        const SDL_Rect r = sdlRect(*clip);
        SDL_RenderSetClipRect(renderer_, &r);
      } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
      }
      current = clip;
    }
    if (op.mesh) {
      // A pixel is drawn when its centre lies in the triangle; a pixel of margin keeps this safe.
      const float x0 = clip ? static_cast<float>(clip->x0) - 1.0f : 0.0f;
      const float x1 = clip ? static_cast<float>(clip->x1) + 1.0f : 0.0f;
      const float y0 = clip ? static_cast<float>(clip->y0) - 1.0f : 0.0f;
      const float y1 = clip ? static_cast<float>(clip->y1) + 1.0f : 0.0f;
      const SDL_Vertex* v = vertices_->data() + op.first;
      for (std::size_t k = 0; k + 2 < op.count; k += 3, v += 3) {
        if (clip && !meets(v, x0, y0, x1, y1)) continue;
        const bool opaque = v[0].color.a == 255 && v[1].color.a == 255 && v[2].color.a == 255;
        if (opaque != batchOpaque) {
          flush();
          batchOpaque = opaque;
        }
        batch.insert(batch.end(), v, v + 3);
      }
      continue;
    }
    flush();
    if (op.shade) {
      const SDL_Rect r = sdlRect(op.rect);
      if (op.texture) {
        // The tile copied over the part of the rectangle inside the clip, each copy unscaled.
        // An opaque one is copied without blending: the software renderer's blit of a texture
        // without alpha blended at full alpha is its slow one, ten times slower than a copy.
        const Uint8 alpha = byte(op.tint.a);
        SDL_SetTextureBlendMode(op.texture, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(op.texture, alpha);
        // Not where a later step paints every pixel in one opaque colour (a dialog's middle over
        // its backdrop): what the shade leaves there is painted over unseen.
        const PixelRect in = clipped(op.rect, clip);
        const PixelRect hidden = intersect(hiddenAbove(i, last), in);
        for (const PixelRect& part : around(in, hidden)) {
          const PixelRect p = hidden.empty() ? in : part;
          for (int y = p.y0; y < p.y1; y += kSolidTile)
            for (int x = p.x0; x < p.x1; x += kSolidTile) {
              const SDL_Rect src{0, 0, std::min(kSolidTile, p.x1 - x), std::min(kSolidTile, p.y1 - y)};
              const SDL_Rect dst{x, y, src.w, src.h};
              SDL_RenderCopy(renderer_, op.texture, &src, &dst);
            }
          if (hidden.empty()) break;
        }
      } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, byte(op.tint.r), byte(op.tint.g), byte(op.tint.b), byte(op.tint.a));
        SDL_RenderFillRect(renderer_, &r);
      }
      continue;
    }
    for (SDL_Texture* t : {op.texture, op.sides}) {
      if (!t) continue;
      SDL_SetTextureColorMod(t, byte(op.tint.r), byte(op.tint.g), byte(op.tint.b));
      SDL_SetTextureAlphaMod(t, byte(op.tint.a));
    }
    if (!op.core.empty()) {
      // Whole pixels: the opaque core filled, the bands around it copied from their textures.
      const int x = static_cast<int>(op.box.min.x), y = static_cast<int>(op.box.min.y);
      const int w = static_cast<int>(op.box.size.x), h = static_cast<int>(op.box.size.y);
      const PixelRect& k = op.core;
      const int above = k.y0, below = h - k.y1, left = k.x0, right = w - k.x1, middle = k.y1 - k.y0;
      const struct {
        SDL_Texture* from;
        SDL_Rect in, to;
      } bands[] = {{op.texture, {0, 0, w, above}, {x, y, w, above}},
                   {op.texture, {0, above, w, below}, {x, y + k.y1, w, below}},
                   {op.sides, {0, 0, left, middle}, {x, y + k.y0, left, middle}},
                   {op.sides, {left, 0, right, middle}, {x + k.x1, y + k.y0, right, middle}}};
      for (const auto& band : bands)
        if (band.from && band.in.w > 0 && band.in.h > 0) SDL_RenderCopy(renderer_, band.from, &band.in, &band.to);
      const SDL_Rect inside{x + k.x0, y + k.y0, k.x1 - k.x0, k.y1 - k.y0};
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(op.coreColor >> 16), static_cast<Uint8>(op.coreColor >> 8),
                             static_cast<Uint8>(op.coreColor), 255);
      SDL_RenderFillRect(renderer_, &inside);
      continue;
    }
    const SDL_FRect dst{op.box.min.x, op.box.min.y, op.box.size.x, op.box.size.y};
    SDL_RenderCopyF(renderer_, op.texture, nullptr, &dst);
  }
  flush();
  return drawn;
}

}  // namespace engine::frontend
