// The sound generator: synthesises the game's small sound set and writes it as WAV files.
//
//   browsalon_soundgen <folder>          writes tap.wav, razor.wav, blade.wav, bgm_loop.wav,
//   star.wav browsalon_soundgen --check <folder>  exits 1 unless the folder holds what it would
//   write
//
// Everything is made from oscillators, envelopes and seeded noise, so the output is the same on
// every run. Files are mono 16-bit at 22050 Hz to stay small; the engine converts them to its
// mix format on load. The check allows 2 steps of difference per sample, so a C library whose
// sin() differs in the last bit still passes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/wav_writer.h"
#include "platform/storage/atomic_file.h"

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2.0 * std::numbers::pi;

using Samples = std::vector<float>;

// A small seeded generator: the same noise on every run and every machine.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 4294967295.0 * 2.0 - 1.0);
  }

 private:
  uint32_t state_;
};

// A resonant band-pass (a biquad with 0 dB peak gain) over `in`. With `circular`, the filter
// runs over the buffer twice and keeps the second pass, so the end joins the start of a loop.
Samples BandPass(const Samples& in, double centre, double q, bool circular) {
  const double w0 = kTau * centre / kRate;
  const double alpha = std::sin(w0) / (2.0 * q);
  const double a0 = 1.0 + alpha;
  const double b0 = alpha / a0, b2 = -alpha / a0;
  const double a1 = -2.0 * std::cos(w0) / a0, a2 = (1.0 - alpha) / a0;
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
  Samples out(in.size());
  for (int pass = circular ? 0 : 1; pass < 2; ++pass) {
    for (size_t i = 0; i < in.size(); ++i) {
      const double x = in[i];
      const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      out[i] = static_cast<float>(y);
    }
  }
  return out;
}

void Normalize(Samples& s, float peak) {
  float max = 0.0f;
  for (float v : s) max = std::max(max, std::abs(v));
  if (max <= 0.0f) return;
  for (float& v : s) v *= peak / max;
}

size_t Frames(double seconds) {
  return static_cast<size_t>(std::lround(seconds * kRate));
}

// A button tap: a short bright click with a quick decay.
Samples Tap() {
  Samples s(Frames(0.06));
  Noise noise(7);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double body = std::sin(kTau * 1760.0 * t) * std::exp(-t * 90.0);
    const double click = noise.Next() * std::exp(-t * 600.0);
    const double attack = std::min(1.0, t / 0.001);
    s[i] = static_cast<float>(attack * (0.8 * body + 0.35 * click));
  }
  Normalize(s, 0.8f);
  return s;
}

// An electric razor's buzz, one second that loops seamlessly: a 120 Hz motor tone rich in
// harmonics, rattling at 60 Hz, over a band of hiss. Every partial completes whole cycles in the
// second and the hiss is filtered circularly, so the end meets the start.
Samples Razor() {
  const size_t n = Frames(1.0);
  Noise noise(11);
  Samples hiss(n);
  for (float& v : hiss) v = noise.Next();
  hiss = BandPass(hiss, 4200.0, 1.2, true);
  Samples s(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double motor = 0.0;
    for (int h = 1; h <= 12; ++h) motor += std::sin(kTau * 120.0 * h * t) / (h * 0.8 + 0.2);
    const double rattle = 0.75 + 0.25 * std::sin(kTau * 60.0 * t);
    s[i] = static_cast<float>(motor * rattle * 0.25 + hiss[i] * 0.6);
  }
  Normalize(s, 0.5f);
  return s;
}

// A blade drawn over skin: three quick scratchy strokes of resonant noise.
Samples Blade() {
  const size_t n = Frames(0.32);
  Noise noise(23);
  Samples raw(n);
  for (float& v : raw) v = noise.Next();
  Samples band = BandPass(raw, 3100.0, 4.0, false);
  Samples grit = BandPass(raw, 7000.0, 2.0, false);
  const double strokes[] = {0.0, 0.1, 0.2};
  Samples s(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double envelope = 0.0;
    for (double start : strokes) {
      const double local = t - start;
      if (local < 0.0 || local > 0.11) continue;
      envelope += std::sin(std::numbers::pi * local / 0.11) * std::exp(-local * 14.0);
    }
    // A fast tremolo gives the "tooth" of a blade catching.
    const double catchy = 0.7 + 0.3 * std::sin(kTau * 95.0 * t);
    s[i] = static_cast<float>(envelope * catchy * (band[i] + 0.4 * grit[i]));
  }
  Normalize(s, 0.6f);
  return s;
}

double NoteHz(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A soft background loop of eight seconds: four pad chords (C, Am, F, G) with a slow swell and a
// quiet plucked arpeggio. Every voice is computed in its own local time modulo the loop, so tails
// that run past the end come back in at the start and the loop has no seam.
Samples BgmLoop() {
  const double loop = 8.0;
  const double chordLength = 2.0;
  const size_t n = Frames(loop);
  const std::vector<std::vector<int>> chords = {
      {48, 60, 64, 67}, {45, 57, 60, 64}, {41, 57, 60, 65}, {43, 55, 59, 62}};
  Samples s(n, 0.0f);
  auto add = [&](double start, double length, const std::function<double(double)>& voice) {
    for (size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double local = std::fmod(t - start + loop, loop);
      if (local < length) s[i] += static_cast<float>(voice(local));
    }
  };
  for (size_t c = 0; c < chords.size(); ++c) {
    const double start = static_cast<double>(c) * chordLength;
    for (int note : chords[c]) {
      const double hz = NoteHz(note);
      // Pad: fundamental with a soft octave and fifth, swelling in and out over 2.6 s.
      add(start, 2.6, [hz](double t) {
        const double envelope = std::sin(std::numbers::pi * t / 2.6);
        const double tone = std::sin(kTau * hz * t) + 0.3 * std::sin(kTau * hz * 2.0 * t) +
                            0.12 * std::sin(kTau * hz * 3.0 * t + 0.5);
        return 0.05 * envelope * envelope * tone;
      });
    }
    // Pluck: the chord's upper notes, an eighth note apart, twice.
    for (int step = 0; step < 8; ++step) {
      const int note = chords[c][1 + static_cast<size_t>(step) % 3] + 12;
      const double hz = NoteHz(note);
      add(start + step * 0.25, 0.6, [hz](double t) {
        const double envelope = std::min(1.0, t / 0.004) * std::exp(-t * 7.0);
        return 0.06 * envelope * (std::sin(kTau * hz * t) + 0.2 * std::sin(kTau * hz * 2.0 * t));
      });
    }
  }
  Normalize(s, 0.4f);
  return s;
}

// A star of the result's rating landing: a soft bell, a fifth over a high tone, ringing out.
Samples Star() {
  Samples s(Frames(0.4));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double attack = std::min(1.0, t / 0.004);
    const double bell = std::sin(kTau * 1318.5 * t) * std::exp(-t * 9.0) +
                        0.6 * std::sin(kTau * 1975.5 * t) * std::exp(-t * 14.0) +
                        0.25 * std::sin(kTau * 2637.0 * t) * std::exp(-t * 22.0);
    s[i] = static_cast<float>(attack * bell);
  }
  Normalize(s, 0.7f);
  return s;
}

struct Sound {
  const char* file;
  Samples (*make)();
};
constexpr Sound kSounds[] = {{"tap.wav", Tap},
                             {"razor.wav", Razor},
                             {"blade.wav", Blade},
                             {"bgm_loop.wav", BgmLoop},
                             {"star.wav", Star}};

std::string Encode(const Sound& sound) {
  return platform::EncodeWav(sound.make(), 1, kRate, platform::WavEncoding::Pcm16);
}

// Same header and every 16-bit sample within 2 steps.
bool Matches(const std::string& made, const std::string& found) {
  constexpr size_t kHeader = 44;
  if (made.size() != found.size() || made.compare(0, kHeader, found, 0, kHeader) != 0) {
    return false;
  }
  for (size_t i = kHeader; i + 1 < made.size(); i += 2) {
    auto sample = [i](const std::string& b) {
      return static_cast<int16_t>(static_cast<uint8_t>(b[i]) |
                                  (static_cast<uint8_t>(b[i + 1]) << 8));
    };
    if (std::abs(sample(made) - sample(found)) > 2) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: browsalon_soundgen [--check] <folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[argc - 1];
  int failures = 0;
  for (const Sound& sound : kSounds) {
    const std::filesystem::path path = folder / sound.file;
    const std::string bytes = Encode(sound);
    if (check) {
      const std::optional<std::string> found = platform::ReadWholeFile(path);
      if (!found || !Matches(bytes, *found)) {
        std::fprintf(stderr,
                     "browsalon_soundgen: %s differs from what the generator makes; "
                     "run browsalon_soundgen %s\n",
                     path.string().c_str(), folder.string().c_str());
        ++failures;
      }
    } else if (!platform::WriteFileAtomically(path, bytes)) {
      std::fprintf(stderr, "browsalon_soundgen: can not write %s\n", path.string().c_str());
      ++failures;
    } else {
      std::printf("%s: %zu bytes\n", path.string().c_str(), bytes.size());
    }
  }
  return failures == 0 ? 0 : 1;
}
