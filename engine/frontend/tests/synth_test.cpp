// The synthesised effects: each is audible, fits in -1..1 without clipping, starts and ends
// silent (no click at either end), lasts about as long as meant, and is the same every time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/frontend/synth.h"

namespace {

using engine::frontend::SoundBuffer;
using engine::frontend::synthesizeEffects;

TEST(Synth, EveryEffectIsAudibleCleanAndOfItsLength) {
  const auto effects = synthesizeEffects(44100);
  struct Case {
    const char* name;
    float minSeconds, maxSeconds;
  };
  const Case cases[] = {
      {"click", 0.02f, 0.1f},
      {"machine_sound", 0.15f, 0.6f},
      {"machine_sound2", 0.15f, 0.6f},
      {"ovation", 0.8f, 2.5f},
  };
  ASSERT_EQ(effects.size(), std::size(cases));
  for (const Case& c : cases) {
    ASSERT_TRUE(effects.contains(c.name)) << c.name;
    const SoundBuffer& b = effects.at(c.name);
    EXPECT_EQ(b.sampleRate, 44100) << c.name;
    EXPECT_GE(b.seconds(), c.minSeconds) << c.name;
    EXPECT_LE(b.seconds(), c.maxSeconds) << c.name;
    EXPECT_GT(engine::frontend::rms(b), 0.02f) << c.name << " is near silent";
    EXPECT_LE(engine::frontend::peak(b), 1.0f) << c.name << " clips";
    EXPECT_GT(engine::frontend::peak(b), 0.3f) << c.name << " is too quiet";
    EXPECT_LT(std::abs(b.samples.front()), 1e-3f) << c.name << " starts with a click";
    EXPECT_LT(std::abs(b.samples.back()), 1e-3f) << c.name << " ends with a click";
    for (float v : b.samples) ASSERT_TRUE(std::isfinite(v)) << c.name;
  }
}

TEST(Synth, EffectsDifferAndRepeatExactly) {
  const auto a = synthesizeEffects(22050);
  const auto b = synthesizeEffects(22050);
  for (const auto& [name, buffer] : a) EXPECT_EQ(buffer.samples, b.at(name).samples) << name;
  // The motor winding up and the motor winding down are not the same sound.
  EXPECT_NE(a.at("machine_sound").samples, a.at("machine_sound2").samples);
  // The rate is honoured: half the rate, half the samples.
  const auto full = synthesizeEffects(44100);
  EXPECT_NEAR(static_cast<double>(a.at("ovation").samples.size()),
              static_cast<double>(full.at("ovation").samples.size()) / 2.0, 2.0);
}

}  // namespace
