// Saves what a renderer has drawn as a PNG file.
#include "engine/frontend/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <vector>

namespace engine::frontend {

// Copies the renderer's output into memory, wraps those bytes in a surface, encodes it to a
// sibling `.part` file and renames that to `path` only once the write has succeeded.
void saveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& path) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0)
    throw std::runtime_error(std::string("screenshot: no output to read: ") + SDL_GetError());
  std::vector<Uint8> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0)
    throw std::runtime_error(std::string("screenshot: cannot read the pixels: ") + SDL_GetError());
  // The surface borrows `pixels` instead of copying them, so the vector must outlive it. Rows are
  // unpadded: 800 pixels across make a pitch of 3200 bytes.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) throw std::runtime_error(std::string("screenshot: ") + SDL_GetError());
  // A bare file name has an empty parent path, so "." stands in for it.
  std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path());
  const std::filesystem::path temp = path.string() + ".part";
  const int saved = IMG_SavePNG(surface, temp.string().c_str());
  // Freed before the result is checked, so the throw below does not leak it.
  SDL_FreeSurface(surface);
  if (saved != 0) throw std::runtime_error("screenshot: cannot write " + temp.string() + ": " + IMG_GetError());
  std::filesystem::rename(temp, path);
}

}  // namespace engine::frontend
