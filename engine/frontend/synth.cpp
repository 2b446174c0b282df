// The game's sound effects, synthesised.
#include "engine/frontend/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine::frontend {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A small deterministic noise source (xorshift), in -1..1.
class Noise {
public:
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
  }

private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

// Short fades at both ends so that no effect starts or stops with a click.
void fadeEnds(std::vector<double>& s, int rate, double seconds = 0.004) {
  const auto n = std::min(s.size() / 2, static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < n; ++i) {
    const double g = static_cast<double>(i) / static_cast<double>(n);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

SoundBuffer finish(std::vector<double> s, int rate, double level) {
  fadeEnds(s, rate);
  double top = 0.0;
  for (double v : s) top = std::max(top, std::abs(v));
  SoundBuffer b;
  b.sampleRate = rate;
  b.samples.reserve(s.size());
  const double gain = top > 0.0 ? level / top : 0.0;
  for (double v : s) b.samples.push_back(static_cast<float>(v * gain));
  return b;
}

std::vector<double> silence(int rate, double seconds) {
  return std::vector<double>(static_cast<std::size_t>(seconds * rate), 0.0);
}

// A soft tick: a high sine burst and a little noise, dying in a few milliseconds.
SoundBuffer click(int rate) {
  auto s = silence(rate, 0.045);
  Noise noise;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double env = std::exp(-t / 0.006);
    s[i] = env * (0.8 * std::sin(kTwoPi * 1900.0 * t) + 0.3 * std::sin(kTwoPi * 3100.0 * t) + 0.15 * noise.next());
  }
  return finish(std::move(s), rate, 0.6);
}

// A motor: a buzzing pulse wave whose pitch glides from `from` to `to` Hz, with a gear rattle.
SoundBuffer motor(int rate, double seconds, double from, double to) {
  auto s = silence(rate, seconds);
  Noise noise;
  double phase = 0.0, low = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double u = static_cast<double>(i) / static_cast<double>(s.size());
    const double f = from + (to - from) * u;
    phase += f / rate;
    phase -= std::floor(phase);
    const double pulse = phase < 0.3 ? 1.0 : -0.43;
    const double rattle = std::sin(kTwoPi * phase * 6.0) > 0.6 ? noise.next() : 0.0;
    const double raw = 0.7 * pulse + 0.35 * rattle;
    low += (raw - low) * 0.18;  // a one-pole low-pass takes the edge off
    const double env = std::min(1.0, u / 0.08) * std::min(1.0, (1.0 - u) / 0.25);
    s[i] = low * env;
  }
  return finish(std::move(s), rate, 0.5);
}

// A rising major arpeggio of bell tones over a swell of applause-like noise bursts.
SoundBuffer ovation(int rate) {
  auto s = silence(rate, 1.6);
  const double notes[] = {523.25, 659.25, 783.99, 1046.5};
  for (int k = 0; k < 4; ++k) {
    const double start = 0.11 * k;
    for (std::size_t i = static_cast<std::size_t>(start * rate); i < s.size(); ++i) {
      const double t = static_cast<double>(i) / rate - start;
      const double env = std::exp(-t / 0.35) * std::min(1.0, t / 0.005);
      const double f = notes[k];
      s[i] += 0.5 * env * (std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * 2.0 * f * t) +
                           0.12 * std::sin(kTwoPi * 3.01 * f * t));
    }
  }
  Noise noise;
  double band = 0.0, prev = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Claps: noise gated by a fast, irregular envelope; the crowd swells and fades.
    const double crowd = std::sin(std::numbers::pi * std::min(1.0, t / 1.6));
    const double gate = std::pow(0.5 + 0.5 * std::sin(kTwoPi * 23.0 * t + 3.0 * std::sin(kTwoPi * 3.7 * t)), 6.0);
    const double n = noise.next();
    band += (n - band) * 0.35;  // keep the hiss out of the claps: a crude band-pass
    const double clap = band - prev * 0.6;
    prev = band;
    s[i] += 0.35 * crowd * gate * clap;
  }
  return finish(std::move(s), rate, 0.7);
}

}  // namespace

std::map<std::string, SoundBuffer, std::less<>> synthesizeEffects(int sampleRate) {
  std::map<std::string, SoundBuffer, std::less<>> out;
  out["click"] = click(sampleRate);
  out["machine_sound"] = motor(sampleRate, 0.32, 140.0, 260.0);
  out["machine_sound2"] = motor(sampleRate, 0.26, 240.0, 120.0);
  out["ovation"] = ovation(sampleRate);
  return out;
}

float rms(const SoundBuffer& b) {
  if (b.samples.empty()) return 0.0f;
  double sum = 0.0;
  for (float v : b.samples) sum += static_cast<double>(v) * static_cast<double>(v);
  return static_cast<float>(std::sqrt(sum / static_cast<double>(b.samples.size())));
}

float peak(const SoundBuffer& b) {
  float top = 0.0f;
  for (float v : b.samples) top = std::max(top, std::abs(v));
  return top;
}

}  // namespace engine::frontend
