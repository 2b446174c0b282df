// The sound player on SDL2_mixer.
#include "engine/frontend/sdl_sound_player.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/frontend/synth.h"
#include "engine/log.h"

namespace engine::frontend {
namespace {

// Synthesises the effects once at construction, converts them to 16-bit samples and wraps them in
// mixer chunks that play finds by name. The flag open_ is set only after both the audio subsystem
// and the device have opened; without it, play and the destructor do nothing.
constexpr int kRate = 44100;

}  // namespace

SdlSoundPlayer::SdlSoundPlayer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::warning(std::string("audio: no audio device (") + SDL_GetError() + "); playing no sound");
    return;
  }
  // Exactly mono 16-bit at 44.1 kHz: SDL converts for the device, so the buffers need no care.
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
    Log::warning(std::string("audio: no audio device (") + Mix_GetError() + "); playing no sound");
    // Undone here because the destructor returns early while open_ is false.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  Mix_AllocateChannels(16);
  for (auto& [name, buffer] : synthesizeEffects(kRate)) {
    // Filled in place in the map: the chunk will point into this entry's samples, which must not
    // be resized afterwards.
    Effect& e = effects_[name];
    e.samples.reserve(buffer.samples.size());
    // Clamping keeps the product within 16 bits: 1.0 gives 32767, and 1.5 gives the same instead
    // of overflowing.
    for (float v : buffer.samples)
      e.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    e.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(e.samples.data()),
                                static_cast<Uint32>(e.samples.size() * sizeof(std::int16_t)));
  }
}

SdlSoundPlayer::~SdlSoundPlayer() {
  if (!open_) return;
  // Playback stops first, then the chunks go; the samples they point to outlast both, as effects_
  // is destroyed after this body.
  Mix_HaltChannel(-1);
  for (auto& [name, e] : effects_)
    if (e.chunk) Mix_FreeChunk(e.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSoundPlayer::play(std::string_view effect) {
  if (!open_) return;
  const auto it = effects_.find(effect);
  if (it == effects_.end() || !it->second.chunk) return;
  // With all 16 channels busy the effect is dropped.
  Mix_PlayChannel(-1, it->second.chunk, 0);
}

}  // namespace engine::frontend
