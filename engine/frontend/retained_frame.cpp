// A texture that holds the last frame between frames.
#include "engine/frontend/retained_frame.h"

#include <SDL.h>

#include <string>

#include "engine/log.h"

namespace engine::frontend {
namespace {

// The window's own format, so that the copy to it is a plain copy of rows and blending into the
// kept frame rounds as blending into the window does. Without a window (a renderer on a surface),
// the format of a window on a 24-bit display.
Uint32 outputFormat(SDL_Renderer* renderer) {
  if (SDL_Window* w = SDL_RenderGetWindow(renderer)) {
    const Uint32 f = SDL_GetWindowPixelFormat(w);
    if (f != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_INDEXED(f) && SDL_BYTESPERPIXEL(f) == 4) return f;
  }
  // In SDL 2 this is a four-byte format without alpha, like the window formats accepted above.
  return SDL_PIXELFORMAT_RGB888;
}

}  // namespace

RetainedFrame::RetainedFrame(SDL_Renderer* renderer) : renderer_(renderer) {
  // Zeroed so that a failed query leaves no flags set and outputKeeps_ stays false.
  SDL_RendererInfo info{};
  unsupported_ = SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_TARGETTEXTURE) == 0;
  outputKeeps_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (unsupported_) Log::info("drawing: the renderer cannot draw into textures; every frame is drawn whole");
}

// The renderer is borrowed and must outlive this object, because SDL frees a renderer's textures
// along with it.
RetainedFrame::~RetainedFrame() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (underlay_) SDL_DestroyTexture(underlay_);
}

bool RetainedFrame::bind() {
  if (!fit()) return false;
  // The viewport is the output's size, which the texture has.
  const SDL_Rect frame{0, 0, width_, height_};
  if (SDL_SetRenderTarget(renderer_, texture_) != 0 || SDL_RenderSetViewport(renderer_, &frame) != 0) {
    SDL_SetRenderTarget(renderer_, nullptr);
    drop();
    return false;
  }
  return true;
}

bool RetainedFrame::fit() {
  if (unsupported_) return false;
  SDL_SetRenderTarget(renderer_, nullptr);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  if (w == width_ && h == height_ && texture_) return true;
  // A new size: the kept frame holds nothing of it, and the underlay (of the output's size) goes.
  if (underlay_) SDL_DestroyTexture(underlay_);
  underlay_ = nullptr;
  underlayHolds_ = false;
  drop();
  width_ = w;
  height_ = h;
  // Of the output's size: a bigger texture would slow every copy out of it.
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, outputFormat(renderer_), SDL_TEXTUREACCESS_TARGET, w, h);
  if (!texture_) {
    Log::warning(std::string("drawing: no texture to keep the frame in (") + SDL_GetError() +
                 "); every frame is drawn whole");
    unsupported_ = true;
    return false;
  }
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  return true;
}

bool RetainedFrame::bindUnderlay() {
  // Cleared before any drawing, so a half-drawn underlay never matches a key; underlayDrawn() sets
  // it again.
  underlayHolds_ = false;
  if (!underlay_) {
    underlay_ = SDL_CreateTexture(renderer_, outputFormat(renderer_), SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!underlay_) return false;
    SDL_SetTextureBlendMode(underlay_, SDL_BLENDMODE_NONE);
  }
  return SDL_SetRenderTarget(renderer_, underlay_) == 0;
}

void RetainedFrame::underlayDrawn(std::uint64_t key) {
  bindKept();
  underlayKey_ = key;
  underlayHolds_ = true;
}

void RetainedFrame::keptToUnderlay(std::uint64_t key) {
  if (!bindUnderlay()) {
    bindKept();
    return;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Rect frame{0, 0, width_, height_};
  SDL_RenderCopy(renderer_, texture_, &frame, nullptr);
  underlayDrawn(key);
}

void RetainedFrame::underlayToKept() {
  bindKept();
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (underlayHolds_) SDL_RenderCopy(renderer_, underlay_, nullptr, nullptr);
}

void RetainedFrame::bindKept() {
  const SDL_Rect frame{0, 0, width_, height_};
  SDL_SetRenderTarget(renderer_, texture_);
  SDL_RenderSetViewport(renderer_, &frame);
}

void RetainedFrame::unbind() {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void RetainedFrame::show(const std::vector<PixelRect>* changed) {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (changed && outputKeeps_ && outputHolds_) {
    for (const PixelRect& r : *changed) {
      const SDL_Rect box{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
      if (!r.empty()) SDL_RenderCopy(renderer_, texture_, &box, &box);
    }
  } else {
    const SDL_Rect frame{0, 0, width_, height_};
    SDL_RenderCopy(renderer_, texture_, &frame, &frame);
  }
  holdsFrame_ = outputHolds_ = true;
}

}  // namespace engine::frontend
