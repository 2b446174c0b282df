// Records one frame's drawing (triangle lists and textures, each under a clip box) as steps, and
// sends it to an SDL renderer: all of it, or only what lies inside some areas of the window.
//
// Recording first lets the frame loop compare a frame with the last one shown: an unchanged frame
// (same signature) need not be rasterised again, and a changed one only where its steps differ
// (dirty_areas.h), which is what costs the CPU when no graphics card does the work.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/frontend/dirty_areas.h"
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
  // Starts recording a frame that is first cleared to `background` (opaque).
  void begin(Color background);
  // One step: a shape, or a few drawn together. Consecutive steps are sent in one draw call.
  void add(const Triangles& triangles);
  // Draws a texture into `box` (window pixels, top-left corner), its colour multiplied by `tint`.
  // `content` names what the texture shows: a texture freed and made again for something else
  // must get a new one, as the pointer may come back.
  void texture(SDL_Texture* texture, const Box& box, Color tint, std::uint64_t content);
  // A shape copied from a texture of its own, made once under `name` (what the shape looks like,
  // wherever it stands) and placed with its origin on the whole pixel (x, y): copying a texture
  // costs the software renderer far less than the triangles it was made from. False when none is
  // kept under `name`; the caller then makes the triangles about that origin and gives them to
  // addShape(triangles, name, x, y). Pictures not drawn for a while go when they take more than
  // `shapeBudget` pixels in all.
  bool addShape(std::uint64_t name, int x, int y);
  void addShape(const Triangles& triangles, std::uint64_t name, int x, int y);
  std::int64_t shapeBudget = std::int64_t{4} << 20;
  // The pixels of the shapes' textures kept now.
  std::int64_t shapePixels() const;
  // Covers the whole pixels of `rect` with `color`, blended by its alpha: a big plain rectangle,
  // which the software renderer blends several times faster as a copy of a solid texture than as
  // triangles (each blended triangle goes through a surface of its bounding box). Other renderers
  // fill the rectangle itself: WebGL's draws nothing for the solid texture's copy.
  void shade(const PixelRect& rect, Color color);
  // Clips the steps recorded from now on to `box` (window pixels), or nothing for nullopt.
  void clip(const std::optional<Box>& box);

  // A hash of everything recorded since begin().
  std::uint64_t signature() const;
  // A hash of the background and the first `count` steps: equal ones draw the same pixels.
  std::uint64_t signature(std::size_t count) const;
  Color background() const { return background_; }
  // The recorded steps with their keys and bounds, to compare with another frame's.
  const std::vector<DrawnStep>& steps() const { return steps_; }
  // `areas` grown so that none cuts through a scaled texture: a scaled copy cut by a clip samples
  // its texture differently from a whole one.
  std::vector<PixelRect> settle(std::vector<PixelRect> areas) const;
  // The pixels that step `i` paints in one opaque colour whatever lies below (a picture's plain
  // middle, an opaque shade), within its clip; empty when it has none.
  PixelRect opaqueInside(std::size_t i) const;

  // Sends the whole recorded frame; returns the triangles drawn.
  std::size_t submit();
  // Sends the steps from `first` to before `last` over what the output holds, after clearing it
  // to the background when `clear`; returns the triangles drawn.
  std::size_t submit(std::size_t first, std::size_t last, bool clear);
  // Sends only what falls inside `areas`: each is cleared to the background and its steps drawn
  // again clipped to it. Returns the triangles drawn.
  std::size_t submit(const std::vector<PixelRect>& areas);
  // The same for the steps from `first` to before `last` only.
  std::size_t submit(const std::vector<PixelRect>& areas, std::size_t first, std::size_t last);

private:
  struct Op {
    bool mesh = true;
    std::size_t first = 0, count = 0;  // mesh: vertices
    SDL_Texture* texture = nullptr;    // texture
    Box box{};                         // texture
    Color tint{};                      // texture
    bool scaled = false;               // texture: drawn at another size than its own
    bool shade = false;                // a solid texture copied from and to `rect`, or `rect` filled
    PixelRect rect{};
    // texture: a part of it of one opaque colour (0xRRGGBB), about its top-left corner, which is
    // filled rather than copied. `texture` then holds only the rows above and below it, one above
    // the other, and `sides` the columns left and right of it, side by side (either is null when
    // it would be empty).
    PixelRect core{};
    SDL_Texture* sides = nullptr;
    std::uint32_t coreColor = 0;
    std::optional<PixelRect> clip;
  };
  // The widest of the rectangles that steps after `i` and before `last` paint in one opaque colour.
  PixelRect hiddenAbove(std::size_t i, std::size_t last) const;
  // A tile of one colour for shade(), copied as often as the rectangle needs.
  SDL_Texture* solid(std::uint32_t rgb);
  // Draws the ops from `first` to before `last`, each clipped to its own clip and `area` (if any).
  std::size_t send(const std::optional<PixelRect>& area, std::size_t first, std::size_t last);
  // Vertices appended for a step: from `first` to the end, their hash and bounds before the clip.
  struct Mesh {
    std::size_t first = 0;
    std::uint64_t key = 0;
    PixelRect bounds;
  };
  Mesh appendVertices(const Triangles& triangles);
  // The step of the vertices appended last, under the clip in force.
  void addMesh(const Mesh& mesh);

  SDL_Renderer* renderer_;
  bool softwareRenderer_;  // shades as copies of solid textures; otherwise as filled rectangles
  std::unique_ptr<std::vector<SDL_Vertex>> vertices_;
  std::unique_ptr<std::vector<SDL_Vertex>> picked_;  // send()'s batch of triangles
  std::vector<Op> ops_;
  std::vector<DrawnStep> steps_;  // one per op
  Color background_;
  std::optional<PixelRect> clip_;
  std::map<std::uint32_t, SDL_Texture*> solids_;  // by colour (0xRRGGBB)
  struct Shapes;  // the shapes' textures by name
  std::unique_ptr<Shapes> shapes_;
};

}  // namespace engine::frontend
