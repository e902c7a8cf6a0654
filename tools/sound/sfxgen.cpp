// Synthesises the game's sounds as 16-bit mono WAV files:
//   sfxgen OUTPUT_DIR
// Short effects (error, correct, congratulations, button, pop) and a gentle
// music loop. Everything is computed from fixed numbers (noise comes from a
// fixed-seed generator), so every run writes the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A mono signal. Music wraps writes past the end back to the start, which
// makes tails ring into the next pass and the loop seamless.
struct Track {
  std::vector<double> samples;
  bool wrap = false;

  explicit Track(double seconds, bool loop = false)
      : samples(static_cast<size_t>(std::llround(seconds * kRate)), 0.0), wrap(loop) {}

  void Add(long index, double v) {
    const long n = static_cast<long>(samples.size());
    if (wrap) {
      index = ((index % n) + n) % n;
    } else if (index < 0 || index >= n) {
      return;
    }
    samples[static_cast<size_t>(index)] += v;
  }
};

// Fixed-seed noise: the same sequence on every run and every machine.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
  }

 private:
  uint32_t state_;
};

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Quick rise, then an exponential fall; zero after `length`, with a short
// fade so nothing clicks.
double Envelope(double t, double attack, double decay, double length) {
  if (t < 0.0 || t >= length) return 0.0;
  const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
  const double fall = std::exp(-std::max(0.0, t - attack) / decay);
  const double fade = std::min(1.0, (length - t) / 0.01);
  return rise * fall * fade;
}

struct Partial {
  double ratio;
  double gain;
};

// A note built from sine partials over a pitch that may glide from f0 to f1.
void Tone(Track& track, double start, double length, double f0, double f1, double amp,
          double attack, double decay, const std::vector<Partial>& partials) {
  const long first = std::lround(start * kRate);
  const long count = std::lround(length * kRate);
  double phase = 0.0;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = f0 * std::pow(f1 / f0, t / length);
    phase += kTwoPi * f / kRate;
    double v = 0.0;
    for (const Partial& p : partials) v += p.gain * std::sin(phase * p.ratio);
    track.Add(first + i, amp * Envelope(t, attack, decay, length) * v);
  }
}

const std::vector<Partial> kSine = {{1.0, 1.0}};
const std::vector<Partial> kSoft = {{1.0, 1.0}, {2.0, 0.25}, {3.0, 0.08}};
const std::vector<Partial> kBell = {{1.0, 1.0}, {2.0, 0.45}, {3.0, 0.22}, {4.16, 0.12}};
const std::vector<Partial> kMarimba = {{1.0, 1.0}, {4.0, 0.18}, {10.0, 0.03}};
const std::vector<Partial> kBrass = {{1.0, 1.0},  {2.0, 0.5},  {3.0, 0.33},
                                     {4.0, 0.22}, {5.0, 0.12}, {6.0, 0.06}};

void NoiseBurst(Track& track, double start, double length, double amp, double decay, Noise& noise) {
  const long first = std::lround(start * kRate);
  const long count = std::lround(length * kRate);
  double previous = 0.0;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double n = noise.Next();
    // the difference of neighbours keeps the hiss high and light
    track.Add(first + i, amp * Envelope(t, 0.002, decay, length) * (n - previous) * 0.5);
    previous = n;
  }
}

void Normalise(Track& track, double peak) {
  double top = 0.0;
  for (double v : track.samples) top = std::max(top, std::abs(v));
  if (top <= 0.0) return;
  for (double& v : track.samples) v *= peak / top;
}

void PutLe(std::ofstream& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::filesystem::path& file, const Track& track) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    std::cerr << "sfxgen: cannot write " << file.string() << "\n";
    return false;
  }
  const auto dataBytes = static_cast<uint32_t>(track.samples.size() * 2);
  out.write("RIFF", 4);
  PutLe(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  PutLe(out, 16, 4);  // fmt chunk size
  PutLe(out, 1, 2);   // PCM
  PutLe(out, 1, 2);   // mono
  PutLe(out, kRate, 4);
  PutLe(out, kRate * 2, 4);  // bytes per second
  PutLe(out, 2, 2);          // block align
  PutLe(out, 16, 2);         // bits per sample
  out.write("data", 4);
  PutLe(out, dataBytes, 4);
  for (double v : track.samples) {
    const long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
    PutLe(out, static_cast<uint32_t>(static_cast<int16_t>(s)) & 0xFFFFu, 2);
  }
  out.flush();
  if (!out) {
    std::cerr << "sfxgen: writing " << file.string() << " failed\n";
    return false;
  }
  return true;
}

// A soft, low "bonk": two falling wooden knocks.
Track Error() {
  Track t(0.5);
  Tone(t, 0.0, 0.3, 210.0, 150.0, 1.0, 0.004, 0.09, kSoft);
  Tone(t, 0.13, 0.35, 170.0, 110.0, 0.8, 0.004, 0.11, kSoft);
  Normalise(t, 0.6);
  return t;
}

// Two bright bell notes going up.
Track Correct() {
  Track t(0.9);
  Tone(t, 0.0, 0.5, Midi(84), Midi(84), 0.8, 0.003, 0.16, kBell);
  Tone(t, 0.12, 0.75, Midi(91), Midi(91), 0.9, 0.003, 0.22, kBell);
  Normalise(t, 0.65);
  return t;
}

// A short happy fanfare: a rising arpeggio, a held chord, sparkles.
Track Congratulations() {
  Track t(2.2);
  const int rise[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    Tone(t, 0.13 * i, 0.2, Midi(rise[i]), Midi(rise[i]), 0.5, 0.015, 0.12, kBrass);
  }
  for (int note : {72, 76, 79, 84}) {
    Tone(t, 0.55, 1.6, Midi(note), Midi(note), 0.32, 0.03, 0.7, kBrass);
  }
  const int sparkle[] = {96, 100, 103, 108, 103, 100};
  for (int i = 0; i < 6; ++i) {
    Tone(t, 0.6 + 0.16 * i, 0.4, Midi(sparkle[i]), Midi(sparkle[i]), 0.14, 0.002, 0.08, kBell);
  }
  Normalise(t, 0.7);
  return t;
}

// A soft click: a short rounded tock with a breath of noise.
Track Button() {
  Track t(0.09);
  Tone(t, 0.0, 0.08, 950.0, 600.0, 1.0, 0.002, 0.018, kSoft);
  Noise noise(7);
  NoiseBurst(t, 0.0, 0.01, 0.3, 0.003, noise);
  Normalise(t, 0.5);
  return t;
}

// A bubble pop: a quick upward glide.
Track Pop() {
  Track t(0.16);
  Tone(t, 0.0, 0.12, 260.0, 1200.0, 1.0, 0.004, 0.04, kSine);
  Normalise(t, 0.6);
  return t;
}

struct Note {
  double beat;
  double length;
  int midi;
};

// 100 beats a minute: a beat is exactly 13230 samples, so the loop of
// sixteen bars ends on a whole sample.
Track Music() {
  constexpr double kBeat = 0.6;
  constexpr int kBars = 16;
  Track t(kBars * 4 * kBeat, true);

  const std::vector<Note> phraseA = {{0, 1, 76}, {1, 1, 79},  {2, 1, 81},  {3, 1, 79},
                                     {4, 2, 76}, {6, 1, 72},  {7, 1, 74},  {8, 1, 72},
                                     {9, 1, 74}, {10, 1, 76}, {11, 1, 79}, {12, 3, 74}};
  const std::vector<Note> phraseA2 = {
      {0, 1, 76}, {1, 1, 79}, {2, 1, 81},  {3, 1, 79},  {4, 2, 76},  {6, 1, 72},  {7, 1, 74},
      {8, 1, 72}, {9, 1, 74}, {10, 1, 76}, {11, 1, 74}, {12, 1, 79}, {13, 1, 76}, {14, 2, 74}};
  const std::vector<Note> phraseB = {{0, 0.5, 79}, {0.5, 0.5, 81}, {1, 1, 79},  {2, 1, 76},
                                     {3, 1, 79},   {4, 1, 81},     {5, 1, 84},  {6, 2, 81},
                                     {8, 1, 79},   {9, 1, 76},     {10, 1, 74}, {11, 1, 72},
                                     {12, 1, 74},  {13, 1, 76},    {14, 2, 74}};
  const std::vector<Note> phraseC = {{0, 1, 76},  {1, 1, 79},  {2, 1, 81},  {3, 1, 84}, {4, 2, 81},
                                     {6, 1, 79},  {7, 1, 76},  {8, 1, 72},  {9, 1, 74}, {10, 1, 76},
                                     {11, 1, 79}, {12, 2, 74}, {14, 1, 79}, {15, 1, 74}};
  const std::vector<const std::vector<Note>*> melody = {&phraseA, &phraseA2, &phraseB, &phraseC};
  for (size_t p = 0; p < melody.size(); ++p) {
    for (const Note& n : *melody[p]) {
      const double start = (p * 16 + n.beat) * kBeat;
      Tone(t, start, n.length * kBeat + 0.5, Midi(n.midi), Midi(n.midi), 0.30, 0.006, 0.35,
           kMarimba);
    }
  }

  // C, A minor, F, G: a bass on the root and the fifth, a quiet pad
  const int roots[] = {48, 45, 41, 43};
  const int chords[][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  for (int bar = 0; bar < kBars; ++bar) {
    const int c = bar % 4;
    const double start = bar * 4 * kBeat;
    Tone(t, start, 1.6 * kBeat, Midi(roots[c]), Midi(roots[c]), 0.34, 0.01, 0.5, kSoft);
    Tone(t, start + 2 * kBeat, 1.6 * kBeat, Midi(roots[c] + 7), Midi(roots[c] + 7), 0.26, 0.01, 0.5,
         kSoft);
    for (int note : chords[c]) {
      Tone(t, start, 4 * kBeat + 0.3, Midi(note), Midi(note), 0.045, 0.4, 3.0, kSine);
    }
  }

  // soft percussion: a round kick on 1 and 3, a wood tick on 2 and 4,
  // a light shaker on the off-beats
  Noise noise(2024);
  for (int beat = 0; beat < kBars * 4; ++beat) {
    const double start = beat * kBeat;
    if (beat % 2 == 0) {
      Tone(t, start, 0.18, 110.0, 48.0, 0.30, 0.003, 0.06, kSine);
    } else {
      Tone(t, start, 0.05, 1400.0, 1300.0, 0.06, 0.001, 0.012, kSine);
    }
    NoiseBurst(t, start + kBeat / 2, 0.06, 0.08, 0.018, noise);
  }
  Normalise(t, 0.32);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: sfxgen OUTPUT_DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::cerr << "sfxgen: cannot create " << dir.string() << ": " << ec.message() << "\n";
    return 1;
  }
  const std::pair<const char*, std::function<Track()>> sounds[] = {
      {"error.wav", Error},   {"correct.wav", Correct}, {"congratulations.wav", Congratulations},
      {"button.wav", Button}, {"pop.wav", Pop},         {"music.wav", Music}};
  for (const auto& [name, make] : sounds) {
    if (!WriteWav(dir / name, make())) return 1;
  }
  return 0;
}
