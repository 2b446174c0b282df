// Named pictures for UI images: what an Image's `sprite` name looks like, as a flat shape.
//
// The game names pictures ("star", "sound_on" ...); the program registers how each is drawn. An
// empty or unknown name draws a plain rectangle of the image's colour. The drawn colour is the
// picture's tint times the image's colour times the button look's tint.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/frontend/geometry.h"
#include "engine/math.h"

namespace engine::frontend {

struct Picture {
  ShapeKind shape = ShapeKind::Rect;
  Color tint = Color::white();
  float cornerRadius = 0.0f;          // canvas units, for RoundedRect
  float inset = 0.0f;                 // fraction of the box left empty on each side (icons)
  Color edgeColor = Color::clear();   // a band inside the edge, drawn on top whatever the tint
  float edgeWidth = 0.0f;             // canvas units
  // A panel that dims everything behind it and takes every pointer hit on the canvas while shown
  // (a modal dialog). `backdrop` is the dimming colour.
  bool modal = false;
  Color backdrop{0.0f, 0.0f, 0.0f, 0.55f};
};

class PictureBook {
public:
  void add(std::string name, Picture picture) {
    pictures_[std::move(name)] = picture;
    ++version_;
  }
  // The picture for a name; the plain rectangle for "" and unknown names.
  const Picture& find(std::string_view name) const {
    const auto it = pictures_.find(name);
    return it == pictures_.end() ? plain_ : it->second;
  }
  // Rises with every picture added, so that a drawing made with the old pictures is known to be stale.
  std::uint64_t version() const { return version_; }

private:
  std::map<std::string, Picture, std::less<>> pictures_;
  Picture plain_;
  std::uint64_t version_ = 0;
};

}  // namespace engine::frontend
