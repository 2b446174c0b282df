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
std::string match(const char* pattern) {
  return std::string_view(pattern).find("bold") != std::string_view::npos ? "/fonts/DejaVuSans-Bold.ttf"
                                                                            : "/fonts/DejaVuSans.ttf";
}
#else

std::string match(const char* pattern) {
  std::string file;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return file;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (pat) {
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    if (FcPattern* font = FcFontMatch(config, pat, &result)) {
      FcChar8* name = nullptr;
      if (FcPatternGetString(font, FC_FILE, 0, &name) == FcResultMatch && name)
        file = reinterpret_cast<const char*>(name);
      FcPatternDestroy(font);
    }
    FcPatternDestroy(pat);
  }
  FcConfigDestroy(config);
  return file;
}
#endif

}  // namespace

FontFiles findFonts(const std::string& path) {
  std::string chosen = path;
  if (chosen.empty())
    if (const char* env = std::getenv("PUSHERS_FONT"); env && *env) chosen = env;
  if (!chosen.empty()) return {chosen, chosen};
  FontFiles f{match("DejaVu Sans:style=Book"), match("DejaVu Sans:weight=bold")};
  if (f.regular.empty() || !std::filesystem::exists(f.regular)) f.regular.clear();
  if (f.bold.empty() || !std::filesystem::exists(f.bold)) f.bold = f.regular;
  return f;
}

}  // namespace engine::frontend
