// Draws UI texts with SDL2_ttf: a label's lines wrapped to its box, aligned, in its colour.
//
// A label's `fontSize` is its line height in canvas units. Rendered lines are kept as textures in
// their colour (a texture copied without a colour to multiply by takes the software renderer's
// fast blit, several times faster), keyed by text, size, weight, wrap width, alignment and colour,
// and dropped when unused for a few
// seconds. A line that cannot fit its box even alone is shrunk to fit its width. Without a font
// file it logs once and draws no text. Each font file is read into memory once, at its first use,
// and every size is opened from those bytes: FreeType then reads glyphs from memory, not the file
// (a new size cost about twice as much opened from the file, and a glyph load a seek and a read).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/frontend/font_lookup.h"
#include "engine/math.h"
#include "engine/ui/ui_rect.h"

struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;  // NOLINT: SDL_ttf's own declaration

namespace engine {
class Text;
}

namespace engine::frontend {

class Painter;

class TextRenderer {
public:
  explicit TextRenderer(FontFiles fonts);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Draws `text` inside `box` (window pixels, top-left corner) with lines `lineHeight` pixels
  // high, its colour multiplied by `tint`.
  void draw(Painter& painter, const Text& text, const Box& box, float lineHeight, Color tint);
  // Ends a frame: textures not used for a while are freed.
  void endFrame();
  // When set, asked before a text not yet made is made: false leaves it out of this frame.
  std::function<bool()> mayMake;
  bool hasFont() const { return !fonts_.regular.empty(); }
  std::size_t cachedTextures() const { return cache_.size(); }

private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::int64_t lastUsed = 0;
    std::uint64_t id = 0;  // never reused, unlike the texture's address
  };
  // text, point size, bold, wrap, align, colour (0xRRGGBB)
  using Key = std::tuple<std::string, int, bool, int, int, std::uint32_t>;

  TTF_Font* font(int pointSize, bool bold);
  // The bytes of a font file, read at the first call; empty when it cannot be read.
  const std::vector<char>& fileBytes(const std::string& file);

  FontFiles fonts_;
  std::map<std::string, std::vector<char>> files_;  // outlives every font opened from it
  float heightPerPoint_ = 1.17f;  // line height of the font per point of size, measured at start
  std::map<std::pair<int, bool>, TTF_Font*> open_;
  std::map<Key, Entry> cache_;
  std::int64_t frame_ = 0;
  std::uint64_t made_ = 0;  // textures made so far
  bool warned_ = false;
  bool ttfStarted_ = false;
};

}  // namespace engine::frontend
