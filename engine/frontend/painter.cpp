// Records one frame's drawing and sends it to an SDL renderer.
#include "engine/frontend/painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::frontend {
namespace {

Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

bool sameClip(const std::optional<Box>& a, const std::optional<Box>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->min == b->min && a->size == b->size);
}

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

}  // namespace

Painter::Painter(SDL_Renderer* renderer)
    : renderer_(renderer), vertices_(std::make_unique<std::vector<SDL_Vertex>>()) {}

Painter::~Painter() = default;

void Painter::begin(Color background) {
  vertices_->clear();
  ops_.clear();
  background_ = background;
  clip_.reset();
}

void Painter::openMesh() {
  if (!ops_.empty() && ops_.back().kind == Op::Kind::Mesh) return;
  Op op;
  op.kind = Op::Kind::Mesh;
  op.first = vertices_->size();
  ops_.push_back(op);
}

void Painter::add(const Triangles& tris) {
  if (tris.empty()) return;
  openMesh();
  for (const Vertex& v : tris)
    vertices_->push_back(SDL_Vertex{{v.position.x, v.position.y},
                                    {byte(v.color.r), byte(v.color.g), byte(v.color.b), byte(v.color.a)},
                                    {0.0f, 0.0f}});
  ops_.back().count = vertices_->size() - ops_.back().first;
}

void Painter::texture(SDL_Texture* texture, const Box& box, Color tint) {
  Op op;
  op.kind = Op::Kind::Texture;
  op.texture = texture;
  op.box = box;
  op.tint = tint;
  ops_.push_back(op);
}

void Painter::clip(const std::optional<Box>& box) {
  if (sameClip(box, clip_)) return;
  clip_ = box;
  Op op;
  op.kind = Op::Kind::Clip;
  op.clipOn = box.has_value();
  if (box) op.box = *box;
  ops_.push_back(op);
}

std::uint64_t Painter::signature() const {
  std::uint64_t h = 14695981039346656037ull;
  mix(h, &background_, sizeof background_);
  if (!vertices_->empty()) mix(h, vertices_->data(), vertices_->size() * sizeof(SDL_Vertex));
  for (const Op& op : ops_) {
    mix(h, &op.kind, sizeof op.kind);
    mix(h, &op.count, sizeof op.count);
    mix(h, &op.texture, sizeof op.texture);
    mix(h, &op.box, sizeof op.box);
    mix(h, &op.tint, sizeof op.tint);
    mix(h, &op.clipOn, sizeof op.clipOn);
  }
  return h;
}

std::size_t Painter::submit() {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, byte(background_.r), byte(background_.g), byte(background_.b), 255);
  SDL_RenderClear(renderer_);
  std::size_t drawn = 0;
  for (const Op& op : ops_) {
    switch (op.kind) {
      case Op::Kind::Mesh:
        SDL_RenderGeometry(renderer_, nullptr, vertices_->data() + op.first, static_cast<int>(op.count), nullptr, 0);
        drawn += op.count / 3;
        break;
      case Op::Kind::Texture: {
        SDL_SetTextureColorMod(op.texture, byte(op.tint.r), byte(op.tint.g), byte(op.tint.b));
        SDL_SetTextureAlphaMod(op.texture, byte(op.tint.a));
        const SDL_FRect dst{op.box.min.x, op.box.min.y, op.box.size.x, op.box.size.y};
        SDL_RenderCopyF(renderer_, op.texture, nullptr, &dst);
        break;
      }
      case Op::Kind::Clip: {
        if (!op.clipOn) {
          SDL_RenderSetClipRect(renderer_, nullptr);
          break;
        }
        const int x0 = static_cast<int>(std::floor(op.box.min.x)), y0 = static_cast<int>(std::floor(op.box.min.y));
        const int x1 = static_cast<int>(std::ceil(op.box.max().x)), y1 = static_cast<int>(std::ceil(op.box.max().y));
        const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        SDL_RenderSetClipRect(renderer_, &r);
        break;
      }
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  return drawn;
}

}  // namespace engine::frontend
