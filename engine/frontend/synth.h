// The game's sound effects, synthesised at start from a few oscillators and noise: no sound files.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::frontend {

// Mono samples in -1..1.
struct SoundBuffer {
  int sampleRate = 44100;
  std::vector<float> samples;
  float seconds() const { return static_cast<float>(samples.size()) / static_cast<float>(sampleRate); }
};

// The effects by name: "click" (a short tick), "machine_sound" (a motor winding up),
// "machine_sound2" (the motor winding down), "ovation" (a rising chime over applause).
// Deterministic: the same rate gives the same samples.
std::map<std::string, SoundBuffer, std::less<>> synthesizeEffects(int sampleRate = 44100);

// Root mean square and peak of a buffer, for checks.
float rms(const SoundBuffer& buffer);
float peak(const SoundBuffer& buffer);

}  // namespace engine::frontend
