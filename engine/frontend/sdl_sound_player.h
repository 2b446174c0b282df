// The sound player on SDL2_mixer: the synthesised effects, played once each on a free channel.
//
// Without an audio device (none present, or SDL cannot open one) it logs one warning and plays
// nothing; that is not an error. Unknown effect names are ignored.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sound.h"

struct Mix_Chunk;

namespace engine::frontend {

class SdlSoundPlayer : public SoundPlayer {
public:
  SdlSoundPlayer();
  ~SdlSoundPlayer() override;
  SdlSoundPlayer(const SdlSoundPlayer&) = delete;
  SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

  void play(std::string_view effect) override;
  bool hasDevice() const { return open_; }

private:
  struct Effect {
    std::vector<std::int16_t> samples;  // kept alive for the chunk, which does not copy them
    Mix_Chunk* chunk = nullptr;
  };
  bool open_ = false;
  std::map<std::string, Effect, std::less<>> effects_;
};

}  // namespace engine::frontend
