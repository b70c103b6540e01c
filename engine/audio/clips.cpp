#include "engine/audio/clips.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/audio.h"

namespace bb::audio {
namespace {

constexpr double kTau = 6.283185307179586;

double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }
/// A soft, round tone: a sine with a touch of its octave.
double Tone(double f, double t) { return std::sin(kTau * f * t) * 0.8 + std::sin(kTau * 2 * f * t) * 0.2; }
/// A mellow triangle for bass lines.
double Triangle(double f, double t) {
  double p = std::fmod(f * t, 1.0);
  return 4.0 * std::abs(p - 0.5) - 1.0;
}
/// Repeatable noise (a hash of the sample time), so every run sounds the same.
double Noise(double t) {
  auto n = static_cast<std::uint32_t>(t * 44100.0) * 2654435761u;
  n ^= n >> 13;
  n *= 0x5bd1e995u;
  n ^= n >> 15;
  return (n & 0xffff) / 32767.5 - 1.0;
}
/// Attack-decay envelope of a note `age` seconds old lasting `length`.
double Pluck(double age, double length) {
  if (age < 0 || age > length) return 0;
  double attack = std::min(1.0, age / 0.008);
  return attack * std::exp(-4.0 * age / length);
}

float Punch(double t) {
  // A thump that falls in pitch, with a short slap of noise on top.
  double f = 60 + 140 * std::exp(-t * 30);
  double body = std::sin(kTau * f * t) * std::exp(-t * 18);
  double slap = Noise(t) * std::exp(-t * 60) * 0.5;
  return static_cast<float>((body + slap) * 0.8);
}

float Munch(double t) {
  // Three quick crunches, each a burst of rough noise over a low chew.
  double out = 0;
  for (int i = 0; i < 3; ++i) {
    double age = t - i * 0.1;
    if (age < 0 || age > 0.09) continue;
    double env = std::exp(-age * 40);
    out += (Noise(t) * 0.5 + std::sin(kTau * (180 - i * 20) * age) * 0.5) * env;
  }
  return static_cast<float>(out * 0.7);
}

float Victory(double t) {
  // A rising major arpeggio ending on a held octave.
  static const int notes[] = {72, 76, 79, 84};
  double out = 0;
  for (int i = 0; i < 4; ++i) {
    double start = i * 0.15;
    double length = i == 3 ? 0.75 : 0.3;
    out += Tone(Hz(notes[i]), t) * Pluck(t - start, length);
  }
  return static_cast<float>(out * 0.45);
}

/// A loop of `beats` beats: bass on every beat and a melody of eighth notes (0: rest).
template <int N>
double Tune(double t, double bpm, const int (&bass)[N], const int (&melody)[2 * N], double melodyLevel) {
  double beat = 60.0 / bpm;
  int b = std::clamp(static_cast<int>(t / beat), 0, N - 1);
  double out = Triangle(Hz(bass[b]), t) * Pluck(t - b * beat, beat * 1.2) * 0.35;
  int e = std::clamp(static_cast<int>(t / (beat / 2)), 0, 2 * N - 1);
  if (melody[e]) out += Tone(Hz(melody[e]), t) * Pluck(t - e * beat / 2, beat * 0.6) * melodyLevel;
  return out;
}

float ArenaMusic(double t) {
  static const int bass[8] = {48, 48, 53, 53, 55, 55, 48, 43};
  static const int melody[16] = {72, 0, 76, 79, 77, 0, 76, 74, 74, 79, 0, 77, 76, 72, 74, 0};
  return static_cast<float>(Tune(t, 132, bass, melody, 0.3) * 0.8);
}

float MenuMusic(double t) {
  static const int bass[8] = {45, 45, 41, 41, 48, 48, 43, 43};
  static const int melody[16] = {69, 0, 72, 0, 76, 0, 74, 72, 72, 0, 69, 0, 71, 0, 67, 0};
  return static_cast<float>(Tune(t, 92, bass, melody, 0.25) * 0.8);
}

std::string Key(std::string_view name) {
  std::string out;
  for (char c : name)
    if (c != ' ' && c != '_' && c != '-') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

const std::vector<ClipRecipe>& Clips() {
  static const std::vector<ClipRecipe> clips = {
      {"punch", 0.25, Punch, 0.22f},
      {"munch", 0.3, Munch},
      {"victory", 1.2, Victory},
      {"arena music", 8 * 60.0 / 132, ArenaMusic},
      {"menu music", 8 * 60.0 / 92, MenuMusic},
  };
  return clips;
}

const ClipRecipe* FindClip(std::string_view name) {
  std::string key = Key(name);
  if (key.empty()) return nullptr;
  for (const ClipRecipe& c : Clips())
    if (Key(c.name) == key) return &c;
  return nullptr;
}

int TakesOf(const ClipRecipe& clip) { return clip.pitchSpread > 0 ? kTakes : 1; }

double TakePitch(const ClipRecipe& clip, int take) {
  // As written, then higher, lower and a little higher: neighbours in the turn differ most.
  static const double kSteps[kTakes] = {0.0, 0.5, -0.5, 0.2};
  if (take <= 0 || take >= TakesOf(clip)) return 1.0;
  return 1.0 + kSteps[take] * clip.pitchSpread;
}

std::vector<std::int16_t> Synthesize(const ClipRecipe& clip, int rate, double pitch) {
  if (!(pitch > 0.1) || !(pitch < 10)) pitch = 1.0;
  double seconds = clip.seconds / pitch;
  auto frames = static_cast<std::size_t>(seconds * rate);
  std::vector<std::int16_t> out(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / rate;
    float s = std::clamp(clip.sample(t * pitch), -1.0f, 1.0f);
    // A few milliseconds of fade at both ends keep loops and cut-offs free of clicks.
    double edge = std::min(t, seconds - t);
    if (edge < 0.004) s *= static_cast<float>(edge / 0.004);
    auto v = static_cast<std::int16_t>(s * 30000.0f);
    out[2 * i] = out[2 * i + 1] = v;
  }
  return out;
}

}  // namespace bb::audio

namespace bb::Audio {
std::vector<std::string> ClipNames() {
  std::vector<std::string> out;
  for (const auto& c : audio::Clips()) out.emplace_back(c.name);
  return out;
}
}  // namespace bb::Audio
