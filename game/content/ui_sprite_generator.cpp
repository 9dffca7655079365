#include "game/content/ui_sprite_generator.h"

#include <algorithm>
#include <cmath>

#include "game/content/mesh_builder.h"
#include "platform/render/texture2d.h"

namespace game::content {
namespace {

// Signed distance to a rounded rectangle of half size (hx, hy) and corner radius r (pixels).
float RoundedBox(float x, float y, float hx, float hy, float r) {
  const float qx = std::abs(x) - hx + r, qy = std::abs(y) - hy + r;
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Cover(float distance) {
  return 1 - SmoothStep(-0.75f, 0.75f, distance);
}

const Color kPink(0.96f, 0.55f, 0.68f, 1);
const Color kPinkLight(1.0f, 0.76f, 0.84f, 1);

std::unique_ptr<platform::Texture2D> Paint(int w, int h, const std::string& name,
                                           const std::function<Color(float, float)>& paint) {
  // Pixel-space painter: x, y are pixel centres relative to the picture's centre.
  auto texture = PaintTexture(
      w, h, name, [&](float u, float v) { return paint((u - 0.5f) * w, (v - 0.5f) * h); }, false);
  texture->SetWrapMode(platform::TextureWrapMode::Clamp);
  return texture;
}

}  // namespace

const std::vector<std::string>& UiSpriteNames() {
  static const std::vector<std::string> names = {
      "swatch",       "next_button", "next_arrow", "progress_on",  "progress_now",
      "progress_off", "photo_frame", "hold_ring",  "target_frame", "banner",
      "panel",        "star",        "tick",       "meter",        "gear"};
  return names;
}

std::unique_ptr<platform::Texture2D> BuildUiTexture(const std::string& name) {
  if (name == "swatch") {
    // White so the image colour is the pigment; a soft top highlight and a faint rim.
    return Paint(128, 128, name, [](float x, float y) {
      const float r = std::sqrt(x * x + y * y);
      const float body = Cover(r - 58);
      const float rim = Cover(std::abs(r - 59) - 2.5f);
      const float shine = 0.25f * Gauss(x + 14, y - 22, 20, 12);
      Color c(1 - 0.1f * SmoothStep(20, 58, r) + shine, 1 - 0.1f * SmoothStep(20, 58, r) + shine,
              1 - 0.1f * SmoothStep(20, 58, r) + shine, std::max(body, rim));
      return Mix(c, Color(0.85f, 0.85f, 0.88f, c.a), rim * (1 - body) * 0.5f);
    });
  }
  if (name == "next_button") {
    // The button's body; its arrow is a picture of its own, placed beside the label.
    return Paint(256, 112, name, [](float x, float y) {
      const float d = RoundedBox(x, y, 124, 52, 52);
      Color c = Mix(kPink, kPinkLight, SmoothStep(-52, 52, y));
      c.a = Cover(d);
      return c;
    });
  }
  if (name == "next_arrow") {
    // A white chevron pointing right, filling its picture.
    return Paint(44, 56, name, [](float x, float y) {
      const float ay = std::abs(y);
      const float chevron = Cover(std::abs(x + ay * 0.75f - 6) - 6) * Cover(ay - 24);
      return Color(1, 1, 1, chevron);
    });
  }
  if (name == "progress_on" || name == "progress_off") {
    const bool on = name == "progress_on";
    return Paint(48, 48, name, [on](float x, float y) {
      const float r = std::sqrt(x * x + y * y);
      if (on) {
        Color c = Mix(kPink, kPinkLight, SmoothStep(-20, 20, y));
        c.a = Cover(r - 20);
        return c;
      }
      // A point still ahead: a ring dark enough to stand out from its light card (at least 3:1)
      // over any customer behind the card.
      return Color(0.45f, 0.36f, 0.42f, Cover(std::abs(r - 17.5f) - 2.5f));
    });
  }
  if (name == "progress_now") {
    // The step under way: a pink ring around a small pink dot.
    return Paint(48, 48, name, [](float x, float y) {
      const float r = std::sqrt(x * x + y * y);
      Color c = Mix(kPink, kPinkLight, SmoothStep(-20, 20, y));
      c.a = std::max(Cover(std::abs(r - 19.0f) - 3.0f), Cover(r - 9.0f));
      return c;
    });
  }
  if (name == "photo_frame") {
    return Paint(260, 338, name, [](float x, float y) {
      const float outer = RoundedBox(x, y, 126, 165, 18);
      const float inner = RoundedBox(x, y, 112, 151, 8);
      const float shadow = 0.25f * (1 - SmoothStep(-4, 8, RoundedBox(x + 2, y + 4, 126, 165, 18)));
      const float frame = Cover(outer) * (1 - Cover(inner));
      Color c(1, 0.98f, 0.97f, frame);
      if (frame < shadow && Cover(inner) < 0.5f) c = Color(0.3f, 0.2f, 0.25f, shadow);
      return c;
    });
  }
  if (name == "hold_ring") {
    return Paint(128, 128, name, [](float x, float y) {
      const float r = std::sqrt(x * x + y * y);
      return Color(1, 1, 1, Cover(std::abs(r - 52) - 8));
    });
  }
  if (name == "target_frame") {
    return Paint(192, 192, name, [](float x, float y) {
      const float outer = RoundedBox(x, y, 92, 92, 26), inner = RoundedBox(x, y, 82, 82, 18);
      Color c = Mix(kPink, kPinkLight, SmoothStep(-90, 90, y));
      c.a = Cover(outer) * (1 - Cover(inner));
      return c;
    });
  }
  if (name == "banner") {
    return Paint(256, 64, name, [](float, float y) {
      return Mix(Color(0.98f, 0.86f, 0.9f, 1), Color(0.99f, 0.93f, 0.95f, 1),
                 SmoothStep(-32, 32, y));
    });
  }
  if (name == "gear") {
    // A white cog with eight teeth and a hole, on a pink disc.
    return Paint(128, 128, name, [](float x, float y) {
      const float r = std::sqrt(x * x + y * y);
      const float angle = std::atan2(y, x);
      const float teeth = SmoothStep(0.2f, 0.45f, std::cos(angle * 8.0f));
      const float rim = 30.0f + 10.0f * teeth;
      const float cog = Cover(r - rim) * (1 - Cover(r - 13.0f));
      Color c = Mix(kPink, kPinkLight, SmoothStep(-60, 60, y));
      c.a = Cover(r - 60.0f);
      return Mix(c, Color(1, 1, 1, c.a), cog);
    });
  }
  if (name == "panel") {
    return Paint(256, 256, name, [](float x, float y) {
      Color c(1, 0.97f, 0.98f, 0.92f * Cover(RoundedBox(x, y, 124, 124, 40)));
      return c;
    });
  }
  if (name == "star") {
    // A white five-pointed star with rounded tips, tinted by the image colour.
    return Paint(128, 128, name, [](float x, float y) {
      const float r = std::sqrt(x * x + y * y);
      const float a = std::atan2(x, y);
      const float sector = 6.2831853f / 5;
      const float f = std::abs(std::fmod(a + 6.2831853f + sector / 2, sector) - sector / 2);
      // Radius of the star's outline at this angle: 58 at the tips, 26 between them.
      const float edge = 26 + 32 * std::pow(1 - f / (sector / 2), 1.6f);
      return Color(1, 1, 1, Cover(r - edge));
    });
  }
  if (name == "tick") {
    // A white tick in a white ring, tinted by the image colour.
    return Paint(96, 96, name, [](float x, float y) {
      const float r = std::sqrt(x * x + y * y);
      const float ring = Cover(std::abs(r - 42) - 4);
      auto segment = [](float px, float py, float ax, float ay, float bx, float by) {
        const float dx = bx - ax, dy = by - ay;
        const float t =
            std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        const float ex = px - ax - dx * t, ey = py - ay - dy * t;
        return std::sqrt(ex * ex + ey * ey);
      };
      const float d = std::min(segment(x, y, -20, 2, -6, -14), segment(x, y, -6, -14, 22, 16));
      return Color(1, 1, 1, std::max(ring, Cover(d - 6)));
    });
  }
  if (name == "meter") {
    // A white rounded bar: the fill and, dimmed, its track.
    return Paint(256, 32, name, [](float x, float y) {
      return Color(1, 1, 1, Cover(RoundedBox(x, y, 126, 14, 14)));
    });
  }
  return nullptr;
}

std::unique_ptr<platform::Texture2D> BuildBackdropTexture() {
  auto texture = PaintTexture(256, 256, "Backdrop", [](float u, float v) {
    Color c = Mix(Color(0.93f, 0.80f, 0.84f, 1), Color(0.98f, 0.92f, 0.90f, 1),
                  SmoothStep(0.0f, 1.0f, v));
    c = Mix(c, Color(1.0f, 0.97f, 0.93f, 1), 0.55f * Gauss(u - 0.5f, v - 0.62f, 0.22f, 0.2f));
    // Soft vertical panels of a salon wall.
    const float panel = 0.5f + 0.5f * std::cos((u - 0.5f) * 6.2831853f * 3);
    c = Mix(c, Color(0.9f, 0.76f, 0.82f, 1), 0.08f * SmoothStep(0.6f, 1.0f, panel));
    // Out of focus behind her: a round mirror's pale rim and glow, a counter's edge with its
    // shadow, and a few warm lights, so the wall reads as a room some way back.
    // (The camera sees about u 0.36..0.64 and v 0.31..0.69 of it in portrait, more on wide
    // screens.)
    const float mirror = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.58f) * (v - 0.58f) * 0.5f);
    c = Mix(c, Color(1.0f, 0.98f, 0.97f, 1), 0.35f * (1 - SmoothStep(0.11f, 0.135f, mirror)));
    c = Mix(c, Color(0.82f, 0.66f, 0.58f, 1), 0.45f * Gauss(mirror - 0.142f, 0, 0.008f, 1));
    c = Mix(c, Color(0.78f, 0.62f, 0.67f, 1), 0.4f * SmoothStep(0.36f, 0.33f, v));
    c = Mix(c, Color(1.0f, 0.95f, 0.92f, 1), 0.55f * Gauss(v - 0.36f, 0, 0.004f, 1));
    for (const float x : {0.2f, 0.33f, 0.67f, 0.8f}) {
      c = Mix(c, Color(1.0f, 0.92f, 0.76f, 1), 0.45f * Gauss(u - x, v - 0.68f, 0.018f, 0.016f));
    }
    // A gentle vignette toward the edges.
    const float edge = std::max(std::abs(u - 0.5f), std::abs(v - 0.55f) * 0.8f);
    const float k = 1 - 0.12f * SmoothStep(0.3f, 0.55f, edge);
    return Color(c.r * k, c.g * k, c.b * k, 1);
  });
  texture->SetWrapMode(platform::TextureWrapMode::Clamp);
  return texture;
}

}  // namespace game::content
