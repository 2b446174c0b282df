// The game's icon for its window: the build draws it from packaging/'s picture and builds it in.
#pragma once

#include <string_view>

// The bytes of the icon's PNG file (128 x 128 pixels).
std::string_view windowIconPng();
