// Records one frame's drawing as steps and sends it to an SDL renderer.
#include "engine/frontend/painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::frontend {
namespace {

Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

constexpr std::uint64_t kSeed = 14695981039346656037ull;

// Mixes raw bytes into a hash, eight at a time (a multiply and a rotation per word).
void mix(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = ((h ^ w) * 0x9E3779B97F4A7C15ull);
    h ^= h >> 29;
  }
  for (; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

template <typename T>
void mixValue(std::uint64_t& h, const T& v) {
  mix(h, &v, sizeof v);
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

SDL_Rect sdlRect(const PixelRect& r) { return {r.x0, r.y0, std::max(0, r.x1 - r.x0), std::max(0, r.y1 - r.y0)}; }

}  // namespace

Painter::Painter(SDL_Renderer* renderer)
    : renderer_(renderer), vertices_(std::make_unique<std::vector<SDL_Vertex>>()) {}

Painter::~Painter() = default;

void Painter::begin(Color background) {
  vertices_->clear();
  ops_.clear();
  steps_.clear();
  background_ = {background.r, background.g, background.b, 1.0f};
  clip_.reset();
}

void Painter::add(const Triangles& tris) {
  if (tris.empty()) return;
  Op op;
  op.first = vertices_->size();
  op.count = tris.size();
  op.clip = clip_;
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
  DrawnStep step;
  step.key = kSeed;
  mix(step.key, vertices_->data() + op.first, op.count * sizeof(SDL_Vertex));
  mixClip(step.key, op.clip);
  step.bounds = clipped(widened(pixelsOf({{x0, y0}, {x1 - x0, y1 - y0}})), op.clip);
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
  step.key = kSeed ^ 0x5bd1e995u;
  mixValue(step.key, content);
  mixValue(step.key, box);
  mixValue(step.key, tint);
  mixClip(step.key, op.clip);
  step.bounds = clipped(widened(pixelsOf(box)), op.clip);
  ops_.push_back(op);
  steps_.push_back(step);
}

void Painter::clip(const std::optional<Box>& box) {
  if (box)
    clip_ = pixelsOf(*box);
  else
    clip_.reset();
}

std::uint64_t Painter::signature() const {
  std::uint64_t h = kSeed;
  mixValue(h, background_);
  for (const DrawnStep& s : steps_) mixValue(h, s.key);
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

std::size_t Painter::submit() {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, byte(background_.r), byte(background_.g), byte(background_.b), 255);
  SDL_RenderClear(renderer_);
  const std::size_t drawn = send(std::nullopt);
  SDL_RenderSetClipRect(renderer_, nullptr);
  return drawn;
}

std::size_t Painter::submit(const std::vector<PixelRect>& areas) {
  std::size_t drawn = 0;
  for (const PixelRect& area : areas) {
    if (area.empty()) continue;
    const SDL_Rect r = sdlRect(area);
    SDL_RenderSetClipRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, byte(background_.r), byte(background_.g), byte(background_.b), 255);
    SDL_RenderFillRect(renderer_, &r);
    drawn += send(area);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  return drawn;
}

std::size_t Painter::send(const std::optional<PixelRect>& area) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  std::size_t drawn = 0;
  // The clip last given to the renderer, and a run of meshes waiting to be sent in one call.
  std::optional<std::optional<PixelRect>> current;
  std::size_t runFirst = 0, runCount = 0;
  const auto flush = [&] {
    if (runCount == 0) return;
    SDL_RenderGeometry(renderer_, nullptr, vertices_->data() + runFirst, static_cast<int>(runCount), nullptr, 0);
    drawn += runCount / 3;
    runCount = 0;
  };
  for (std::size_t i = 0; i < ops_.size(); ++i) {
    const Op& op = ops_[i];
    if (area && !overlaps(steps_[i].bounds, *area)) {
      flush();
      continue;
    }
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
      if (runCount > 0 && runFirst + runCount != op.first) flush();
      if (runCount == 0) runFirst = op.first;
      runCount += op.count;
      continue;
    }
    flush();
    SDL_SetTextureColorMod(op.texture, byte(op.tint.r), byte(op.tint.g), byte(op.tint.b));
    SDL_SetTextureAlphaMod(op.texture, byte(op.tint.a));
    const SDL_FRect dst{op.box.min.x, op.box.min.y, op.box.size.x, op.box.size.y};
    SDL_RenderCopyF(renderer_, op.texture, nullptr, &dst);
  }
  flush();
  return drawn;
}

}  // namespace engine::frontend
