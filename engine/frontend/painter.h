// Records one frame's drawing (triangle lists, textures, clip boxes) in order, and sends it to an
// SDL renderer, batching consecutive triangles into one draw call.
//
// Recording first lets the frame loop compare a frame with the last one shown: an unchanged frame
// (same signature) need not be rasterised and presented again, which is what costs the CPU when
// no graphics card does the work.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/frontend/geometry.h"
#include "engine/math.h"
#include "engine/ui/ui_rect.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine::frontend {

class Painter {
public:
  explicit Painter(SDL_Renderer* renderer);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  // Starts recording a frame that is first cleared to `background`.
  void begin(Color background);
  void add(const Triangles& triangles);
  // Draws a texture into `box` (window pixels, top-left corner), its colour multiplied by `tint`.
  void texture(SDL_Texture* texture, const Box& box, Color tint);
  // Clips what is recorded from now on to `box` (window pixels), or nothing for nullopt.
  void clip(const std::optional<Box>& box);
  // A hash of everything recorded since begin().
  std::uint64_t signature() const;
  // Sends the recorded frame to the renderer; returns the triangles drawn.
  std::size_t submit();

private:
  struct Op {
    enum class Kind { Mesh, Texture, Clip } kind = Kind::Mesh;
    std::size_t first = 0, count = 0;  // Mesh: vertices
    SDL_Texture* texture = nullptr;    // Texture
    Box box{};                         // Texture, Clip
    Color tint{};                      // Texture
    bool clipOn = false;               // Clip
  };
  void openMesh();

  SDL_Renderer* renderer_;
  std::unique_ptr<std::vector<SDL_Vertex>> vertices_;
  std::vector<Op> ops_;
  Color background_;
  std::optional<Box> clip_;
};

}  // namespace engine::frontend
