// Records one frame's drawing as steps and sends it to an SDL renderer.
#include "engine/frontend/painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/frontend/hash.h"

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

struct Painter::Memory {
  struct Made {
    std::vector<SDL_Vertex> vertices;
    std::uint64_t key = 0;  // before the clip
    PixelRect bounds;       // before the clip
  };
  std::unordered_map<std::uint64_t, Made> now, before;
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
      memory_(std::make_unique<Memory>()) {}

Painter::~Painter() {
  for (auto& [rgb, s] : solids_) SDL_DestroyTexture(s.texture);
}

void Painter::begin(Color background) {
  vertices_->clear();
  ops_.clear();
  steps_.clear();
  background_ = {background.r, background.g, background.b, 1.0f};
  clip_.reset();
  // Meshes not asked for in the frame just recorded are forgotten.
  std::swap(memory_->now, memory_->before);
  memory_->now.clear();
}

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

void Painter::add(const Triangles& tris, std::uint64_t name) {
  Memory::Made made;
  if (!tris.empty()) {
    const Mesh m = appendVertices(tris);
    addMesh(m);
    made.vertices.assign(vertices_->begin() + static_cast<std::ptrdiff_t>(m.first), vertices_->end());
    made.key = m.key;
    made.bounds = m.bounds;
  }
  memory_->now.insert_or_assign(name, std::move(made));
}

bool Painter::addAgain(std::uint64_t name) {
  auto found = memory_->now.find(name);
  if (found == memory_->now.end()) {
    auto node = memory_->before.extract(name);
    if (node.empty()) return false;
    found = memory_->now.insert(std::move(node)).position;
  }
  const Memory::Made& made = found->second;
  if (made.vertices.empty()) return true;  // a shape that draws nothing
  Mesh m{vertices_->size(), made.key, made.bounds};
  vertices_->insert(vertices_->end(), made.vertices.begin(), made.vertices.end());
  addMesh(m);
  return true;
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

SDL_Texture* Painter::solid(std::uint32_t rgb, int width, int height) {
  Solid& s = solids_[rgb];
  if (s.texture && s.width == width && s.height == height) return s.texture;
  if (s.texture) SDL_DestroyTexture(s.texture);
  s = {};
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t) return nullptr;
  const std::vector<Uint32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), rgb);
  SDL_UpdateTexture(t, nullptr, pixels.data(), width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  s = {t, width, height};
  return t;
}

void Painter::shade(const PixelRect& whole, Color color) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // Only what lies in the output is shaded, from a texture of the output's size (made again only
  // when that size changes, so that every op of a frame holds a live texture).
  const PixelRect rect = intersect(whole, PixelRect{0, 0, w, h});
  if (rect.empty() || !(color.a > 0.0f)) return;
  const std::uint32_t rgb = (std::uint32_t{byte(color.r)} << 16) | (std::uint32_t{byte(color.g)} << 8) | byte(color.b);
  SDL_Texture* texture = nullptr;
  if (softwareRenderer_) {
    texture = solid(rgb, w, h);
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
  step.bounds = clipped(rect, op.clip);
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
        SDL_SetTextureAlphaMod(op.texture, byte(op.tint.a));
        SDL_RenderCopy(renderer_, op.texture, &r, &r);
      } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, byte(op.tint.r), byte(op.tint.g), byte(op.tint.b), byte(op.tint.a));
        SDL_RenderFillRect(renderer_, &r);
      }
      continue;
    }
    SDL_SetTextureColorMod(op.texture, byte(op.tint.r), byte(op.tint.g), byte(op.tint.b));
    SDL_SetTextureAlphaMod(op.texture, byte(op.tint.a));
    const SDL_FRect dst{op.box.min.x, op.box.min.y, op.box.size.x, op.box.size.y};
    SDL_RenderCopyF(renderer_, op.texture, nullptr, &dst);
  }
  flush();
  return drawn;
}

}  // namespace engine::frontend
