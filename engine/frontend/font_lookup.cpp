// Finds the UI font files.
#include "engine/frontend/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>

namespace engine::frontend {
namespace {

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
