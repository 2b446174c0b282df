// A fast hash of raw bytes, for telling recorded drawing apart from frame to frame (not for
// anything an adversary chooses).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine::frontend {

inline constexpr std::uint64_t kHashSeed = 14695981039346656037ull;

// Mixes raw bytes into `h`, eight at a time (a multiply and a shift per word).
inline void mixBytes(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = ((h ^ w) * 0x9E3779B97F4A7C15ull);
    h ^= h >> 29;
  }
  for (; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

}  // namespace engine::frontend
