// The sound player: plays a named effect once ("click", "ovation", "machine_sound", ...).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SoundPlayer {
public:
  virtual ~SoundPlayer() = default;
  // Plays the effect once, at once, without looping. An unknown name is ignored.
  virtual void play(std::string_view effect) = 0;
};

// Plays nothing and remembers every effect asked for; the headless default and the tests' double.
class RecordingSoundPlayer : public SoundPlayer {
public:
  void play(std::string_view effect) override { played.emplace_back(effect); }
  // How many times `effect` was played.
  int count(std::string_view effect) const;
  std::vector<std::string> played;
};

}  // namespace engine
