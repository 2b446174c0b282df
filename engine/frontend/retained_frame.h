// A texture the size of the renderer's output that holds the last frame between frames, so that a
// new frame need only redraw what changed in it; it is copied to the output to be shown.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/frontend/dirty_areas.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::frontend {

class RetainedFrame {
public:
  explicit RetainedFrame(SDL_Renderer* renderer);
  ~RetainedFrame();
  RetainedFrame(const RetainedFrame&) = delete;
  RetainedFrame& operator=(const RetainedFrame&) = delete;

  // Makes the renderer draw into the kept frame, made anew when the output's size changed.
  // Returns false, leaving the renderer on its output, when it cannot draw into textures.
  bool bind();
  // Fits the kept frame to the output's size without drawing into it, making a texture of that size
  // when the output's size changed. Returns false when it cannot be kept. Leaves the renderer on
  // its output.
  bool fit();
  // True when the kept frame holds a frame drawn since it was made (false after bind() made it).
  bool holdsFrame() const { return holdsFrame_; }
  // Points the renderer back at its output and copies the kept frame there, so that the output
  // holds the full frame (to present, or to read for a screenshot). Only `changed` is copied when
  // the output still holds the last frame shown: on the software renderer, whose output is plain
  // memory that presenting leaves alone, after a whole copy. Anything else drawing to the output
  // must call drop().
  void show(const std::vector<PixelRect>* changed = nullptr);
  // Points the renderer back at its output, copying nothing (the kept frame is shown later).
  void unbind();
  // Forgets the kept frame's pixels and what the output holds: the next frame is drawn whole.
  void drop() { holdsFrame_ = outputHolds_ = false; }

  // The underlay: a second texture that holds what lies below a big overlay (a fading cover, a
  // dialog's backdrop), under a key of what was drawn into it, so that while only the overlay
  // changes a frame is the underlay copied into the kept frame and the overlay drawn on top.
  // All three are called while bind() holds; each leaves the renderer drawing into the kept frame
  // but bindUnderlay(), which points it at the underlay (false: none could be made).
  bool bindUnderlay();
  // The underlay now holds what was drawn into it (or the kept frame, copied) under `key`.
  void underlayDrawn(std::uint64_t key);
  void keptToUnderlay(std::uint64_t key);
  // Copies the underlay into the kept frame.
  void underlayToKept();
  bool underlayHolds(std::uint64_t key) const { return underlayHolds_ && underlayKey_ == key; }

private:
  // Points the renderer at the kept frame, its viewport the output's size.
  void bindKept();

  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* underlay_ = nullptr;
  std::uint64_t underlayKey_ = 0;
  bool underlayHolds_ = false;
  int width_ = 0, height_ = 0;  // the output's size, which the frame and the underlay have
  bool holdsFrame_ = false;
  bool outputHolds_ = false;   // the output holds the last frame shown
  bool outputKeeps_ = false;   // the output keeps its pixels when presented (software renderer)
  bool unsupported_ = false;
};

}  // namespace engine::frontend
