// Golden-image comparison for rendering tests.
//
// References live in tests/platform/render/golden/NAME.png. A comparison passes when at most
// `maxFraction` of the pixels differ by more than `tolerance` (0..255) in some channel. On
// failure NAME.actual.png and NAME.diff.png (differing pixels red, others a faded copy) are
// written beside the reference. With BROWSALON_UPDATE_GOLDEN=1 the reference is (re)written from
// the actual image instead and the comparison passes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/texture2d.h"
#include "platform/storage/atomic_file.h"

namespace platform::testing {

// The folder hangs off a path fixed when the tests are compiled. Failed comparisons write their
// images here too, so it has to be writable as well as readable.
inline std::filesystem::path GoldenFolder() {
  return std::filesystem::path(BROWSALON_TEST_DATA) / "platform" / "render" / "golden";
}

inline bool WritePngFile(const Texture2D& texture, const std::filesystem::path& path) {
  std::vector<uint8_t> png = texture.EncodeToPNG();
  // An empty encoding counts as failure before the disk is touched, so an existing file is not
  // replaced by an empty one.
  return !png.empty() &&
         WriteFileAtomically(
             path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

inline ::testing::AssertionResult MatchesGolden(const Texture2D& actual, const std::string& name,
                                                int tolerance = 6, double maxFraction = 0.002) {
  const std::filesystem::path reference = GoldenFolder() / (name + ".png");
  const char* update = std::getenv("BROWSALON_UPDATE_GOLDEN");
  // Only the exact text 1 turns on rewriting; a value such as 0 or true still compares.
  if (update != nullptr && std::string(update) == "1") {
    if (!WritePngFile(actual, reference)) {
      return ::testing::AssertionFailure() << "cannot write " << reference;
    }
    return ::testing::AssertionSuccess() << "reference " << name << " written";
  }
  std::optional<std::string> bytes = ReadWholeFile(reference);
  if (!bytes) {
    WritePngFile(actual, GoldenFolder() / (name + ".actual.png"));
    return ::testing::AssertionFailure()
           << "no reference " << reference << "; run with BROWSALON_UPDATE_GOLDEN=1 to make it";
  }
  auto expected = Texture2D::FromPng(
      std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), name);
  // The sizes must match before the loop below, which reads both images at the same coordinates.
  if (!expected || expected->Width() != actual.Width() || expected->Height() != actual.Height()) {
    WritePngFile(actual, GoldenFolder() / (name + ".actual.png"));
    return ::testing::AssertionFailure()
           << "reference " << name << " is unreadable or of another size";
  }
  auto diff = Texture2D::Create(actual.Width(), actual.Height(), TextureFormat::RGB24, false);
  int differing = 0, worst = 0;
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      const Color32 a = actual.GetPixel32(x, y), e = expected->GetPixel32(x, y);
      // The largest of the four channel differences stands for the pixel, so one bad channel is
      // enough. With the default tolerance of 6, a red of 100 against 106 passes and 100 against
      // 107 counts as differing.
      const int d = std::max(
          {std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b), std::abs(a.a - e.a)});
      worst = std::max(worst, d);
      if (d > tolerance) {
        ++differing;
        diff->SetPixel32(x, y, Color32(255, 0, 0, 255));
      } else {
        // A quarter of the brightness keeps the picture recognisable while the red stands out: 200
        // becomes 50.
        diff->SetPixel32(x, y, Color32(uint8_t(a.r / 4), uint8_t(a.g / 4), uint8_t(a.b / 4), 255));
      }
    }
  }
  const double fraction = static_cast<double>(differing) / (actual.Width() * actual.Height());
  // For a 128 by 128 image the default share of 0.002 allows 32 differing pixels of 16384
  // (0.00195); the 33rd makes the comparison fail.
  if (fraction > maxFraction) {
    WritePngFile(actual, GoldenFolder() / (name + ".actual.png"));
    WritePngFile(*diff, GoldenFolder() / (name + ".diff.png"));
    return ::testing::AssertionFailure()
           << name << ": " << differing << " pixels (" << fraction * 100
           << "%) differ by more than " << tolerance << " (worst " << worst << "); see " << name
           << ".actual.png and " << name << ".diff.png in " << GoldenFolder();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace platform::testing
