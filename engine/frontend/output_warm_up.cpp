// The work a new window size brings, spread over the frames after a full-screen toggle.
#include "engine/frontend/output_warm_up.h"

#include <SDL.h>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cstdint>

#include "engine/frontend/cpu_clock.h"
#include "engine/frontend/window.h"

namespace engine::frontend {
namespace {

// Small enough that a frame stops near its deadline (about 0.1 ms of faults each).
constexpr std::size_t kChunk = std::size_t{256} << 10;

constexpr std::uintptr_t kPage = 4096;

// Makes the pages of [at, at + length) present and writable, their content untouched:
// MADV_POPULATE_WRITE (Linux 5.14), one call in place of a fault per page. False where there is none.
bool populate([[maybe_unused]] unsigned char* at, [[maybe_unused]] std::size_t length) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  constexpr int kPopulateWrite = 23;
  return madvise(at, length, kPopulateWrite) == 0;
#else
  return false;
#endif
}

}  // namespace

OutputWarmUp::OutputWarmUp(Window& window) : window_(window) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(window.renderer(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void OutputWarmUp::start() {
  stage_ = Stage::Resize;
  changedThisFrame_ = true;
  pixels_ = nullptr;
  size_ = done_ = 0;
}

bool OutputWarmUp::step(double deadline, const std::function<void()>& fit,
                        const std::function<bool(double)>& prepare) {
  if (stage_ == Stage::Done) return false;
  // The change's own frame has paid for the window system's calls.
  if (changedThisFrame_) {
    changedThisFrame_ = false;
    return true;
  }
  bool worked = false;
  if (stage_ == Stage::Resize) {
    window_.deliverHeldEvents();
    stage_ = software_ ? Stage::Pages : Stage::Fit;
    worked = true;
  }
  while (stage_ == Stage::Pages && (!worked || cpuSeconds() < deadline)) {
    worked = true;
    if (!faultInNext()) stage_ = Stage::Fit;
  }
  if (stage_ == Stage::Fit && !worked) {
    fit();
    stage_ = Stage::Prepare;
    worked = true;
  }
  if (stage_ == Stage::Prepare && (!worked || cpuSeconds() < deadline) && prepare(deadline)) stage_ = Stage::Done;
  return true;
}

bool OutputWarmUp::faultInNext() {
  if (!pixels_) {
    // The surface the software renderer draws into: SDL made it anew with the new size.
    SDL_Surface* surface = SDL_GetWindowSurface(window_.window());
    if (!surface || !surface->pixels) return false;
    const auto begin = reinterpret_cast<std::uintptr_t>(surface->pixels);
    const std::uintptr_t first = begin / kPage * kPage;
    pixels_ = reinterpret_cast<unsigned char*>(first);
    size_ = static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h) + (begin - first);
    done_ = 0;
  }
  if (done_ >= size_) return false;
  const std::size_t length = std::min(kChunk, size_ - done_);
  if (!populate(pixels_ + done_, length)) return false;  // left to be faulted in as the frame is drawn
  done_ += length;
  return done_ < size_;
}

}  // namespace engine::frontend
