// Draws UI texts with SDL2_ttf.
#include "engine/frontend/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "engine/frontend/painter.h"
#include "engine/log.h"
#include "engine/ui/text.h"

namespace engine::frontend {
namespace {

// Turns a label into a texture once and then redraws it from a cache. A draw picks a point size
// from the wanted line height, looks the label up by everything that shapes its pixels, and on a
// miss opens the font at that size, renders the wrapped text and uploads it. Clearing the font
// paths is how a failed start turns drawing off, since each draw checks them first. Draws stamp
// their entry with the current frame number and the end of the frame evicts by that stamp, so it
// must be called once per frame.
constexpr std::int64_t kKeepFrames = 240;
// Font heights are whole pixels, so measuring at a large size keeps the rounding error in the
// height-per-point ratio small.
constexpr int kMeasureSize = 64;

int ttfAlign(Alignment a) {
  const float x = alignmentX(a);
  return x < 0.25f ? TTF_WRAPPED_ALIGN_LEFT : x > 0.75f ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

TextRenderer::TextRenderer(FontFiles fonts) : fonts_(std::move(fonts)) {
  // TTF_Init counts its callers, so each renderer starts and ends it once.
  if (TTF_Init() != 0) {
    Log::warning(std::string("text: SDL_ttf did not start (") + TTF_GetError() + "); drawing no text");
    fonts_ = {};
    return;
  }
  ttfStarted_ = true;
  if (fonts_.regular.empty()) {
    Log::warning("text: no font found (DejaVu Sans through fontconfig, or PUSHERS_FONT); drawing no text");
    return;
  }
  if (TTF_Font* f = font(kMeasureSize, false)) {
    heightPerPoint_ = static_cast<float>(TTF_FontHeight(f)) / static_cast<float>(kMeasureSize);
  } else {
    fonts_ = {};
  }
}

// Textures belong to the painter's SDL renderer, which frees them when it is destroyed, so this
// object must go first. Fonts have to be closed before TTF_Quit.
TextRenderer::~TextRenderer() {
  for (auto& [key, e] : cache_) SDL_DestroyTexture(e.texture);
  for (auto& [key, f] : open_) TTF_CloseFont(f);
  if (ttfStarted_) TTF_Quit();
}

const std::vector<char>& TextRenderer::fileBytes(const std::string& file) {
  // The entry is added before reading, so a file that failed stays as empty bytes and is not read
  // again.
  const auto [it, added] = files_.try_emplace(file);
  if (added) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size > 0 && size < std::numeric_limits<int>::max()) {
      it->second.resize(static_cast<std::size_t>(size));
      in.seekg(0);
      if (!in.read(it->second.data(), size)) it->second.clear();
    }
  }
  return it->second;
}

TTF_Font* TextRenderer::font(int pointSize, bool bold) {
  const auto key = std::make_pair(pointSize, bold);
  if (const auto it = open_.find(key); it != open_.end()) return it->second;
  const std::string& file = bold ? fonts_.bold : fonts_.regular;
  const std::vector<char>& bytes = fileBytes(file);
  TTF_Font* f = nullptr;
  if (!bytes.empty())
    f = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pointSize);
  else
    SDL_SetError("cannot read the file");
  if (!f) {
    if (!warned_) Log::warning("text: cannot open font " + file + ": " + TTF_GetError());
    warned_ = true;
    return nullptr;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  open_[key] = f;
  return f;
}

void TextRenderer::draw(Painter& painter, const Text& text, const Box& box, float lineHeight, Color tint) {
  if (!hasFont() || text.text->empty() || lineHeight < 1.0f) return;
  const Color c{text.color.r * tint.r, text.color.g * tint.g, text.color.b * tint.b, text.color.a * tint.a};
  if (c.a <= 0.0f) return;
  // With a measured height of 75 at 64 points the ratio is about 1.17, so a 30 pixel line gives
  // 25.6, rounded to 26 points.
  const int points = std::max(1, static_cast<int>(std::lround(lineHeight / heightPerPoint_)));
  const int wrap = std::max(0, static_cast<int>(std::floor(box.size.x)));
  const int align = ttfAlign(text.alignment);
  const auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  const SDL_Color ink{byte(c.r), byte(c.g), byte(c.b), 255};
  // Alpha is left out of the key and applied when the texture is drawn, so a fading label keeps
  // one texture.
  const Key key{text.text, points, text.bold, wrap, align,
                (std::uint32_t{ink.r} << 16) | (std::uint32_t{ink.g} << 8) | ink.b};
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    // Refusing leaves no cache entry, so the next draw of this text asks again.
    if (mayMake && !mayMake()) return;
    TTF_Font* f = font(points, text.bold);
    if (!f) return;
    // Alignment is state of the font, which labels of the same size and weight share, so it is set
    // before each render.
    TTF_SetFontWrappedAlign(f, align);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, text.text->c_str(), ink,
                                                           static_cast<Uint32>(wrap));
    if (!surface) return;
    Entry e;
    e.texture = SDL_CreateTextureFromSurface(painter.renderer(), surface);
    e.width = surface->w;
    e.height = surface->h;
    e.id = ++made_;
    SDL_FreeSurface(surface);
    if (!e.texture) return;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    it = cache_.emplace(key, e).first;
  }
  Entry& e = it->second;
  e.lastUsed = frame_;
  float w = static_cast<float>(e.width), h = static_cast<float>(e.height);
  // A 300 by 40 texture in a box 240 wide is scaled by 0.8 to 240 by 32.
  if (w > box.size.x && w > 0.0f) {
    const float shrink = box.size.x / w;
    w *= shrink;
    h *= shrink;
  }
  const Vec2 at{box.min.x + (box.size.x - w) * alignmentX(text.alignment),
                box.min.y + (box.size.y - h) * alignmentY(text.alignment)};
  painter.texture(e.texture, {{std::round(at.x), std::round(at.y)}, {w, h}}, {1.0f, 1.0f, 1.0f, c.a}, e.id);
}

void TextRenderer::endFrame() {
  ++frame_;
  for (auto it = cache_.begin(); it != cache_.end();) {
    // A texture last drawn in frame 10 goes when the counter reaches 251.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::frontend
