// The events of the game's event bus.
#pragma once

#include <cstdint>

enum class EventID : std::int32_t {
  None = 0,
  Gold = 1,  // bought gold was credited; the payload is the amount (std::int32_t)
};
