// Finds the UI font files.
#include "engine/frontend/font_lookup.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace engine::frontend {
namespace {

#ifdef __EMSCRIPTEN__
// The browser build has no fontconfig: its page packs DejaVu Sans in /fonts.
struct Fonts {
  std::string match(const char* pattern) const;
};

// A case-sensitive search for "bold" picks the file: "DejaVu Sans:weight=bold" gives the bold one,
// "DejaVu Sans:style=Book" the regular one.
std::string Fonts::match(const char* pattern) const {
  return std::string_view(pattern).find("bold") != std::string_view::npos ? "/fonts/DejaVuSans-Bold.ttf"
                                                                            : "/fonts/DejaVuSans.ttf";
}
#else

// Fontconfig's configuration and font list, loaded once for every lookup (most of a lookup's cost).
struct Fonts {
  Fonts() : config(FcInitLoadConfigAndFonts()) {}
  ~Fonts() {
    if (config) FcConfigDestroy(config);
  }
  // The destructor destroys `config`, so a copy would destroy it a second time.
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  std::string match(const char* pattern) const;
  FcConfig* config;
};

std::string Fonts::match(const char* pattern) const {
  std::string file;
  if (!config) return file;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (pat) {
    // Both substitutions have to run before FcFontMatch, which expects a pattern with the
    // configuration's rules and the defaults filled in.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    if (FcPattern* font = FcFontMatch(config, pat, &result)) {
      FcChar8* name = nullptr;
      // `name` points into `font`, so it is copied into `file` before the pattern is destroyed.
      if (FcPatternGetString(font, FC_FILE, 0, &name) == FcResultMatch && name)
        file = reinterpret_cast<const char*>(name);
      FcPatternDestroy(font);
    }
    FcPatternDestroy(pat);
  }
  return file;
}
#endif

}  // namespace

FontFiles findFonts(const std::string& path) {
  std::string chosen = path;
  if (chosen.empty())
    if (const char* env = std::getenv("PUSHERS_FONT"); env && *env) chosen = env;
  // A path from the setting or the environment ends the search here, before fontconfig is loaded.
  if (!chosen.empty()) return {chosen, chosen};
  const Fonts fonts;
  FontFiles f{fonts.match("DejaVu Sans:style=Book"), fonts.match("DejaVu Sans:weight=bold")};
  // Fontconfig answers with its nearest font, so a result need not be DejaVu Sans. The regular
  // file is settled first because the bold one falls back to it; with neither on disk, both end up
  // empty.
  if (f.regular.empty() || !std::filesystem::exists(f.regular)) f.regular.clear();
  if (f.bold.empty() || !std::filesystem::exists(f.bold)) f.bold = f.regular;
  return f;
}

}  // namespace engine::frontend
