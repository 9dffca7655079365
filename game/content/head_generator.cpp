#include "game/content/head_generator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/render/mesh.h"
#include "platform/render/texture2d.h"

namespace game::content {
namespace {

constexpr float kPi = 3.14159265f;

// Front-heavy warp of the texture layout: twice the density at the centre, none at the seam.
float Warp(float t) {
  return 2 * t - t * t;
}
float Unwarp(float w) {
  return 1 - std::sqrt(std::max(0.0f, 1 - w));
}

// A smooth curve through knots (y descending), Catmull-Rom between them, flat beyond the ends.
struct Knot {
  float y, value;
};
template <size_t N>
float Curve(const Knot (&knots)[N], float y) {
  if (y >= knots[0].y) return knots[0].value;
  if (y <= knots[N - 1].y) return knots[N - 1].value;
  size_t i = 0;
  while (i + 2 < N && y < knots[i + 1].y) ++i;
  const float y0 = knots[i].y, y1 = knots[i + 1].y;
  const float t = (y - y0) / (y1 - y0);
  const float v0 = knots[i].value, v1 = knots[i + 1].value;
  // Tangents in value per unit of t, from the neighbouring knots (one-sided at the ends).
  const float m0 = i > 0 ? (v1 - knots[i - 1].value) * (y1 - y0) / (y1 - knots[i - 1].y) : v1 - v0;
  const float m1 =
      i + 2 < N ? (knots[i + 2].value - v0) * (y1 - y0) / (knots[i + 2].y - y0) : v1 - v0;
  const float t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * v0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * v1 +
         (t3 - t2) * m1;
}

// The skull's horizontal superellipse at the widest (y 0): half width, front and back depths.
constexpr float kSkullX = 0.078f, kSkullFront = 0.080f, kSkullBack = 0.094f;
constexpr float kFrontPower = 2.7f, kBackPower = 2.2f;
// Below the face the head ends in a flat cut at the neck's foot.
constexpr float kNeckFoot = -0.26f;

// The lower head as a stack of horizontal superellipses: below the cheekbones the face narrows
// ever faster, so the jaw line is one rounded curve from the cheeks to a soft chin (no corner at
// a jaw angle and no straight V into the chin), and the underside of the chin turns back to a neck
// clearly narrower than the jaw.
// Half widths (x), front and back depths (z) and the front's exponent over the height.
constexpr Knot kJawWidth[] = {{-0.015f, 0.0773f}, {-0.03f, 0.0750f},  {-0.046f, 0.0722f},
                              {-0.058f, 0.0688f}, {-0.068f, 0.0648f}, {-0.078f, 0.0595f},
                              {-0.087f, 0.0530f}, {-0.094f, 0.0468f}, {-0.100f, 0.0408f},
                              {-0.105f, 0.0370f}, {-0.110f, 0.0355f}, {-0.118f, 0.0345f}};
constexpr Knot kJawFront[] = {{-0.015f, 0.0792f},  {-0.03f, 0.0768f},   {-0.045f, 0.0742f},
                              {-0.058f, 0.0716f},  {-0.069f, 0.0694f},  {-0.082f, 0.0676f},
                              {-0.094f, 0.0662f},  {-0.1015f, 0.0610f}, {-0.1065f, 0.0460f},
                              {-0.1115f, 0.0300f}, {-0.118f, 0.0265f}};
constexpr Knot kJawBack[] = {{-0.015f, 0.0931f}, {-0.03f, 0.0904f},  {-0.046f, 0.0850f},
                             {-0.062f, 0.0775f}, {-0.078f, 0.0695f}, {-0.093f, 0.0625f},
                             {-0.105f, 0.0585f}, {-0.118f, 0.0560f}};
constexpr Knot kJawFrontPower[] = {
    {-0.03f, 2.7f}, {-0.058f, 2.6f}, {-0.080f, 2.45f}, {-0.100f, 2.2f}, {-0.114f, 2.0f}};
constexpr Knot kJawBackPower[] = {{-0.03f, 2.2f}, {-0.1f, 2.0f}};

// The superellipse's distance from its centre toward azimuth (sa, ca).
float Superellipse(float sa, float ca, float halfWidth, float front, float back, float pf,
                   float pb) {
  const float p = ca > 0 ? pf : pb;
  const float depth = ca > 0 ? front : back;
  return std::pow(std::pow(std::abs(sa) / halfWidth, p) + std::pow(std::abs(ca) / depth, p),
                  -1 / p);
}

// The lower head's horizontal radius toward an azimuth at height y (0 past the neck's foot).
float LowerSection(float sa, float ca, float y) {
  if (y <= kNeckFoot) return 0;
  // Near the eyes the stack is the skull's own ellipsoid; the jaw's knots take over below.
  const float skull = std::sqrt(std::max(0.0f, 1 - (y / 0.109f) * (y / 0.109f)));
  const float w = SmoothStep(-0.012f, -0.03f, y);
  const float halfWidth = kSkullX * skull + (Curve(kJawWidth, y) - kSkullX * skull) * w;
  const float front = kSkullFront * skull + (Curve(kJawFront, y) - kSkullFront * skull) * w;
  const float back = kSkullBack * skull + (Curve(kJawBack, y) - kSkullBack * skull) * w;
  return Superellipse(sa, ca, halfWidth, front, back, Curve(kJawFrontPower, y),
                      Curve(kJawBackPower, y));
}

// The plain head without the face's relief: the skull's ellipsoid above the eyes' height, the
// lower head's stack below (the two agree where they meet), and the ears.
float BaseRadius(float azimuth, float elevation) {
  const float sa = std::sin(azimuth), ca = std::cos(azimuth);
  const float se = std::sin(elevation), ce = std::cos(elevation);
  float head = 0;
  if (se >= 0) {
    const float horizontal =
        Superellipse(sa, ca, kSkullX, kSkullFront, kSkullBack, kFrontPower, kBackPower);
    // The crown sits low enough that the eyes come at the middle of the skull's height, from
    // the crown to the chin.
    const float ay = 0.088f;
    head = 1 / std::sqrt((ce / horizontal) * (ce / horizontal) + (se / ay) * (se / ay));
  } else {
    // The radius r along this direction solves g(r) = r cos(elevation) - section(r sin(elevation))
    // = 0, found by false position with the Illinois step (g < 0 inside the head), which keeps
    // a bracket and so also finds the neck's flat foot.
    float lo = 0.0f, hi = 0.3f;
    float glo = -LowerSection(sa, ca, 0.0f), ghi = hi * ce - LowerSection(sa, ca, hi * se);
    int side = 0;
    float r = 0.5f * (lo + hi);
    for (int i = 0; i < 24 && hi - lo > 2e-7f; ++i) {
      r = std::clamp((lo * ghi - hi * glo) / (ghi - glo), lo + 1e-7f, hi - 1e-7f);
      const float g = r * ce - LowerSection(sa, ca, r * se);
      if (g < 0) {
        lo = r, glo = g;
        if (side == -1) ghi *= 0.5f;
        side = -1;
      } else {
        hi = r, ghi = g;
        if (side == 1) glo *= 0.5f;
        side = 1;
      }
      if (std::abs(g) < 1e-7f) break;
    }
    head = r;
  }
  // Ears: a flat shell standing out from each side between the brow and the nose's base, its
  // rim rolled and its bowl hollow.
  const float earAz = std::abs(azimuth) - 1.52f, earEl = elevation + 0.17f;
  const float lobe = Gauss(earAz, earEl, 0.13f, 0.26f);
  const float bowl = Gauss(earAz + 0.02f, earEl + 0.02f, 0.07f, 0.14f);
  return head + 0.014f * lobe - 0.0045f * bowl;
}

// The mouth's outline, head-local: the mouth line's height at x, the heights of the upper lip's
// vermilion border above it (a cupid's bow: two peaks either side of a dip) and of the fuller
// lower lip's edge below it. Both lips taper to the corners at x = +-kMouthHalfWidth.
constexpr float kMouthHalfWidth = 0.0195f;

struct LipOutline {
  float line;   // y of the mouth line
  float upper;  // height of the upper lip above the line (0 past the corners)
  float lower;  // height of the lower lip below the line
  float taper;  // 1 at the middle, 0 at the corners
};

LipOutline LipsAt(float x) {
  const float ax = std::abs(x), q = std::min(1.0f, ax / kMouthHalfWidth);
  const float q2 = q * q;
  LipOutline o;
  o.taper = 1 - q2;
  // The line dips a little under the upper lip's tubercle and lifts toward the corners.
  o.line = FaceLayout::kMouthY - 0.0004f * Gauss(x, 0, 0.0035f, 1) + 0.0004f * q2 * q2;
  const float bow =
      0.0008f * Gauss(ax - 0.0052f, 0, 0.0026f, 1) - 0.0007f * Gauss(x, 0, 0.0017f, 1);
  o.upper = 0.0042f * std::pow(o.taper, 0.55f) + bow * o.taper;
  o.lower = 0.0070f * std::pow(1 - std::pow(q, 2.2f), 0.6f);
  return o;
}

// Relief of the lips over the face: the upper lip's skin rises to a crisp vermilion border
// (where the slope turns: the outline catches the light), the upper vermilion recedes to a deep
// mouth line, and the fuller lower lip rolls forward and under into the groove above the chin.
float LipRelief(float x, float y) {
  const float ax = std::abs(x);
  if (ax > kMouthHalfWidth + 0.008f || y > -0.048f || y < -0.09f) return 0;
  const LipOutline o = LipsAt(x);
  const float side = SmoothStep(kMouthHalfWidth + 0.006f, kMouthHalfWidth - 0.002f, ax);
  const float upperHeight = 0.0026f * std::pow(o.taper, 0.7f);
  const float lowerHeight = 0.0040f * std::pow(o.taper, 0.6f);
  const float border = o.line + o.upper;
  float h = 0;
  if (y >= border) {
    // The skin between the nose and the lip, forward toward the border.
    const float s = SmoothStep(-0.0482f, border, y);
    h = upperHeight * s * s * (3 - 2 * s) * side;
  } else if (y >= o.line) {
    const float u = o.upper > 1e-5f ? (y - o.line) / o.upper : 0;
    h = upperHeight * (0.30f + 0.70f * std::pow(u, 0.8f)) +
        0.0005f * Gauss(x, u - 0.35f, 0.0040f, 0.35f);  // the tubercle
  } else {
    const float l = o.lower > 1e-5f ? (o.line - y) / o.lower : 2;
    float f = 0;
    if (l < 0.45f)
      f = 0.22f + 0.78f * std::sin(1.5707963f * l / 0.45f);
    else if (l < 1)
      f = 1 - 0.62f * std::pow((l - 0.45f) / 0.55f, 1.6f);
    else
      f = 0.38f * Gauss((l - 1) * o.lower, 0, 0.0028f, 1);
    h = lowerHeight * f;
  }
  // The mouth line is a narrow deep crease; the corners sink in a little.
  h -= 0.0008f * Gauss(y - o.line, 0, 0.0007f, 1) * std::pow(o.taper, 0.3f) * side;
  h -= 0.0010f * Gauss(ax - kMouthHalfWidth, y - o.line, 0.0018f, 0.0016f);
  return h;
}

// The nose: a defined bridge from between the eyes to a rounded tip, the wings (alae) either
// side of the tip with a crease around them, and the nostrils under them.
constexpr Knot kNoseRidge[] = {{0.008f, 0.0f},      {0.002f, 0.0014f},   {-0.012f, 0.0052f},
                               {-0.025f, 0.0104f},  {-0.034f, 0.0152f},  {-0.0405f, 0.0186f},
                               {-0.0443f, 0.0160f}, {-0.0467f, 0.0085f}, {-0.0487f, 0.0025f},
                               {-0.0510f, 0.0f}};
constexpr Knot kNoseWidth[] = {{0.004f, 0.0036f},   {-0.012f, 0.0040f},  {-0.030f, 0.0048f},
                               {-0.0405f, 0.0060f}, {-0.0465f, 0.0064f}, {-0.0515f, 0.0066f}};

float NoseRelief(float x, float y) {
  const float ax = std::abs(x);
  if (ax > 0.03f || y > 0.01f || y < -0.06f) return 0;
  const float width = Curve(kNoseWidth, y);
  float h = Curve(kNoseRidge, y) * std::exp(-0.5f * std::pow(ax / width, 2.4f));
  // Wings: round, a little below and behind the tip, with the crease that sets them off.
  const float wing = Gauss(ax - 0.0090f, y + 0.0445f, 0.0033f, 0.0031f);
  h = std::max(h, 0.0078f * std::sqrt(wing));
  h -= 0.0011f * Gauss(ax - 0.0128f, y + 0.0447f, 0.0011f, 0.0036f);
  h -= 0.0006f * Gauss(ax - 0.0102f, y + 0.0487f, 0.0028f, 0.0008f);
  // Nostrils: hollows under the tip between the wings and the middle.
  h -= 0.0032f * Gauss(ax - 0.0047f, y + 0.0474f, 0.0020f, 0.0011f);
  return h;
}

// Relief of the face over the head, toward +z, at head-local (x, y).
float FaceRelief(float x, float y) {
  const float ax = std::abs(x);
  float h = 0;
  h -= 0.0065f * Gauss(ax - FaceLayout::kEyeX, y - FaceLayout::kEyeY, 0.015f, 0.011f);  // sockets
  h += 0.0028f * Gauss(ax - 0.034f, y - 0.011f, 0.024f, 0.006f);  // brow ridge
  h += 0.0020f * Gauss(x, y - 0.05f, 0.05f, 0.03f);               // forehead
  h += NoseRelief(x, y);
  h += 0.0042f * Gauss(ax - 0.040f, y + 0.040f, 0.018f, 0.016f);  // cheeks
  h += 0.0018f * Gauss(ax - 0.047f, y + 0.026f, 0.010f, 0.008f);  // cheekbones
  // The mouth's mass: the lips sit on a gentle forward curve.
  h += 0.0022f * Gauss(x, y + 0.066f, 0.020f, 0.011f);
  h += LipRelief(x, y);
  // The philtrum: a shallow groove between two soft ridges from the nose to the cupid's bow.
  h -= 0.0005f * Gauss(x, y + 0.0560f, 0.0020f, 0.0045f);
  h += 0.0003f * Gauss(ax - 0.0047f, y + 0.0560f, 0.0012f, 0.0045f);
  h -= 0.0013f * Gauss(x, y + 0.0815f, 0.012f, 0.0026f);   // groove above the chin
  h += 0.0042f * Gauss(x, y + 0.0955f, 0.0125f, 0.0085f);  // chin
  return h;
}

struct Expression {
  float close = 0;       // upper lids down (1 shut)
  float lowerLid = 0;    // lower lids up (smiling eyes)
  float cornerY = 0;     // mouth corners up (+) or down (-), metres
  float cornerOut = 0;   // mouth corners outward, metres
  float cheek = 0;       // cheeks raised
  float nose = 0;        // nose wrinkled
  float lowerLipUp = 0;  // lower lip pushed up (pout), metres
};

// The aperture of one eye, 0..1, for a point relative to the eye centre.
float Aperture(float dx, float dy, const Expression& e, float& depthBias) {
  const float halfWidth = FaceLayout::kEyeHalfWidth;
  const float s = Saturate(1 - (dx / halfWidth) * (dx / halfWidth));
  const float lean = 0.0012f * (dx / halfWidth);  // outer corners a little higher
  const float top = FaceLayout::kEyeTop * std::pow(s, 0.75f) + lean;
  const float bottom = FaceLayout::kEyeBottom * std::pow(s, 0.9f) + lean * 0.5f;
  const float meet = bottom + 0.28f * (top - bottom);
  const float t = top + (meet - top) * e.close;
  const float b = bottom + (meet - bottom) * std::max(e.close, e.lowerLid);
  const float d = std::min(t - dy, dy - b);
  // The pit is shallow under the upper lid and deep under the lower, so the lid sweeps down when
  // the open and closed shapes are blended.
  depthBias = 0.0006f + 0.0036f * Saturate((top - dy) / std::max(1e-4f, top - bottom));
  if (t <= b + 1e-5f || s <= 0) return 0;
  return SmoothStep(-0.0006f, 0.0010f, d);
}

// The neutral skin toward a direction before the eyes open: the plain head with the face's
// relief. `facing` returns the direction's forward part (the eyes only cut into the face).
Vector3 SkinPoint(float azimuth, float elevation, float& facing) {
  const Vector3 d(std::sin(azimuth) * std::cos(elevation), std::sin(elevation),
                  std::cos(azimuth) * std::cos(elevation));
  Vector3 p = d * BaseRadius(azimuth, elevation);
  const float front = SmoothStep(0.05f, 0.6f, d.z) * SmoothStep(-0.2f, 0.05f, p.y + 0.115f);
  p.z += FaceRelief(p.x, p.y) * front;
  facing = d.z;
  return p;
}

// A skin point under an expression: the eyes' lids and openings, and the moves around the
// mouth, cheeks and nose.
Vector3 ExpressedPoint(Vector3 p, float facing, const Expression& e, float eyeCenterZ) {
  const float x = p.x, y = p.y, ax = std::abs(x), side = x < 0 ? -1.f : 1.f;
  // Eyes: lids hug the eyeball; inside the aperture the skin dives behind it.
  // (Only on the face: the back of the skull passes the same x and y.)
  for (int eye = -1; eye <= 1 && facing > 0.3f; eye += 2) {
    const float dx = (x - eye * FaceLayout::kEyeX) * eye, dy = y - FaceLayout::kEyeY;
    const float r2 = dx * dx + dy * dy;
    const float lidR = FaceLayout::kEyeRadius + 0.0009f;
    if (r2 >= lidR * lidR) continue;
    const float cover = std::max(p.z, eyeCenterZ + std::sqrt(lidR * lidR - r2));
    float bias = 0;
    const float a = Aperture(dx, dy, e, bias);
    const float er2 = FaceLayout::kEyeRadius * FaceLayout::kEyeRadius;
    const float pit = eyeCenterZ + std::sqrt(std::max(0.0f, er2 - r2)) - bias;
    p.z = cover + (std::min(pit, cover) - cover) * a;
  }
  // Expression moves around the mouth, cheeks and nose.
  const float corner = Gauss(ax - kMouthHalfWidth, y - FaceLayout::kMouthY, 0.0085f, 0.0085f);
  p.y += e.cornerY * corner;
  p.x += side * e.cornerOut * corner;
  p.y += e.lowerLipUp * Gauss(x, y + 0.0715f, 0.012f, 0.006f);
  const float cheek = Gauss(ax - 0.037f, y + 0.045f, 0.017f, 0.016f);
  p.y += e.cheek * 0.0022f * cheek;
  p.z += e.cheek * 0.0014f * cheek;
  p.y += e.nose * 0.0012f * Gauss(x, y + 0.022f, 0.009f, 0.012f);
  p.z -= e.nose * 0.0008f * Gauss(x, y + 0.012f, 0.006f, 0.005f);
  return p;
}

// Column and row angles from a density over the angle: the grid is finest where the face needs
// it (the nose and lips, the lids, the brows) and coarse at the back and the poles, which the
// hair and the cape cover.
std::vector<float> DenseAngles(int count, float from, float to,
                               const std::function<float(float)>& density) {
  const int samples = 4096;
  std::vector<float> cumulative(samples + 1, 0);
  for (int i = 1; i <= samples; ++i)
    cumulative[i] = cumulative[i - 1] + density(from + (to - from) * (i - 0.5f) / samples);
  std::vector<float> angles(count + 1);
  int j = 0;
  for (int k = 0; k <= count; ++k) {
    const float target = cumulative[samples] * k / count;
    while (j < samples && cumulative[j + 1] < target) ++j;
    const float span = cumulative[j + 1] - cumulative[j];
    const float f = span > 0 ? (target - cumulative[j]) / span : 0;
    angles[k] = from + (to - from) * (j + std::clamp(f, 0.0f, 1.0f)) / samples;
  }
  angles.front() = from;
  angles.back() = to;
  return angles;
}

float Bump(float a, float center, float width) {
  return std::exp(-((a - center) / width) * ((a - center) / width));
}

// Around the head (azimuth): the face, finer again over the nose and mouth and at the eyes.
float ColumnDensity(float a) {
  const float base = 0.4f + 0.6f * SmoothStep(2.25f, 1.75f, std::abs(a));
  return base + 2.2f * Bump(a, 0, 0.9f) + 4.0f * Bump(a, 0, 0.22f) +
         3.0f * Bump(std::abs(a), 0.41f, 0.2f);
}

// Up and down (elevation): the face, the eyes (at -0.115; the mirror bump at +0.115 lands on the
// brows, which gain from it too), the nose and mouth, and the neck, whose whole height lies within
// a few tenths of a radian of the lower pole: without its own rows its long thin quads shade in
// vertical bands.
float RowDensity(float a) {
  const float base = 0.4f + 0.6f * SmoothStep(1.45f, 1.15f, std::abs(a + 0.15f));
  return base + 1.6f * Bump(a, -0.2f, 0.6f) + 3.4f * Bump(std::abs(a), 0.115f, 0.07f) +
         4.2f * Bump(a, -0.66f, 0.24f) + 1.2f * Bump(a, -1.36f, 0.1f);
}

constexpr int kColumns = 144, kRows = 136;

// A rectangle of the skin grid drawn as one cell: `height` rows and `width` columns of grid steps
// from its lower row and near column.
struct GridCell {
  int row, column, height, width;
};

// How far a grid point may move when the cells around it merge: nothing a camera sees may shift
// by more than 0.06 mm (a fifth of a pixel in the main view), turn its shading by more than 2.5
// degrees or slide its texture over the skin by more than 0.06 mm (measured on the skin, since a
// texel of the layout is 0.3 mm on the face but centimetres on the neck), and around the brows
// next to nothing may change; the scalp under every hair style, the back of the head and the neck
// inside the cape's collar may take large cells.
struct GridTolerance {
  float distance, cosAngle, slide;
};
GridTolerance ToleranceAt(Vector3 p, float azimuth, float elevation) {
  // Around both brows, where the strands and stray hairs sit on the skin and the tools and the
  // painted layers work, only cells that change next to nothing merge.
  const float brow = std::abs(p.x);
  if (p.z > 0 && brow > 0.006f && brow < 0.07f && p.y > -0.009f && p.y < 0.03f)
    return {0.00001f, std::cos(0.5f * kPi / 180), 0.00001f};
  const float a = std::abs(azimuth);
  const float scalp = 0.8f - 0.35f * SmoothStep(1.0f, 1.5f, a);
  const float hidden =
      std::max({SmoothStep(1.9f, 2.3f, a), SmoothStep(scalp - 0.06f, scalp + 0.06f, elevation),
                SmoothStep(-0.130f, -0.138f, p.y)});
  const float angle = (2.5f + 27.5f * hidden) * kPi / 180;
  return {0.00006f + 0.002f * hidden, std::cos(angle), hidden > 0.5f ? 1e9f : 0.00006f};
}

// The skin grid's cells: rectangles of up to 16 x 16 grid steps where merging them keeps every
// point of the finer grid inside its tolerance, in every blend shape; single steps elsewhere (most
// of the visible front, where the relief is fine and the lids and lips move).
std::vector<GridCell> SkinCells(const std::vector<std::vector<Vector3>>& shapes,
                                const std::vector<Vector2>& uv, const std::vector<Vector3>& normals,
                                const std::vector<float>& az, const std::vector<float>& el) {
  const int columns = static_cast<int>(az.size()) - 1, rows = static_cast<int>(el.size()) - 1;
  const int stride = columns + 1;
  const std::vector<Vector3>& neutral = shapes[0];
  // The metres of skin per unit of u and of v at each point, and each point's tolerance.
  std::vector<Vector2> metres(neutral.size(), Vector2(0));
  std::vector<GridTolerance> tolerance(neutral.size());
  for (int r = 0; r <= rows; ++r) {
    for (int c = 0; c <= columns; ++c) {
      const int i = r * stride + c;
      tolerance[i] = ToleranceAt(neutral[i], az[c], el[r]);
      const int c0 = std::max(0, c - 1), c1 = std::min(columns, c + 1);
      const int r0 = std::max(0, r - 1), r1 = std::min(rows, r + 1);
      const float du = std::abs(uv[r * stride + c1].x - uv[r * stride + c0].x);
      const float dv = std::abs(uv[r1 * stride + c].y - uv[r0 * stride + c].y);
      if (du > 1e-7f)
        metres[i].x = glm::length(neutral[r * stride + c1] - neutral[r * stride + c0]) / du;
      if (dv > 1e-7f)
        metres[i].y = glm::length(neutral[r1 * stride + c] - neutral[r0 * stride + c]) / dv;
    }
  }
  // A cell may merge when every grid point in it stays near the two triangles its corners make.
  auto fits = [&](int r0, int c0, int height, int width) {
    const int i00 = r0 * stride + c0, i01 = i00 + width, i10 = i00 + height * stride,
              i11 = i10 + width;
    for (int dr = 0; dr <= height; ++dr) {
      for (int dc = 0; dc <= width; ++dc) {
        const int i = i00 + dr * stride + dc;
        const float t = static_cast<float>(dc) / width, u = static_cast<float>(dr) / height;
        // The triangles (00, 01, 11) where t >= u and (00, 11, 10) where u >= t.
        auto flat = [&](const auto& v) {
          return t >= u ? v[i00] + (v[i01] - v[i00]) * t + (v[i11] - v[i01]) * u
                        : v[i00] + (v[i10] - v[i00]) * u + (v[i11] - v[i10]) * t;
        };
        const GridTolerance& tol = tolerance[i];
        for (const std::vector<Vector3>& shape : shapes)
          if (glm::length(flat(shape) - shape[i]) > tol.distance) return false;
        if (glm::length((flat(uv) - uv[i]) * metres[i]) > tol.slide) return false;
        const Vector3 n = flat(normals);
        if (r0 + dr > 0 && r0 + dr < rows && glm::length(n) > 1e-6f &&
            glm::dot(glm::normalize(n), normals[i]) < tol.cosAngle)
          return false;
      }
    }
    return true;
  };
  // Halved across its longer side on the head until it fits: the grid's steps are far from square
  // (the back's columns are centimetres apart, its rows a millimetre), so a cell often keeps all
  // its columns and gives up rows, or the other way round.
  std::vector<GridCell> cells;
  std::function<void(int, int, int, int)> split = [&](int r0, int c0, int height, int width) {
    if ((height == 1 && width == 1) || fits(r0, c0, height, width)) {
      cells.push_back({r0, c0, height, width});
      return;
    }
    const int i00 = r0 * stride + c0;
    const float across =
        glm::length(neutral[i00 + width] - neutral[i00]) +
        glm::length(neutral[i00 + height * stride + width] - neutral[i00 + height * stride]);
    const float up = glm::length(neutral[i00 + height * stride] - neutral[i00]) +
                     glm::length(neutral[i00 + height * stride + width] - neutral[i00 + width]);
    if (width > 1 && (height == 1 || across >= up)) {
      split(r0, c0, height, width / 2);
      split(r0, c0 + width / 2, height, width / 2);
    } else {
      split(r0, c0, height / 2, width);
      split(r0 + height / 2, c0, height / 2, width);
    }
  };
  // Blocks of 16 x 16 steps to start with (8 rows in the last band: 136 = 8 x 16 + 8).
  constexpr int kLargest = 16;
  for (int r = 0; r < rows; r += kLargest)
    for (int c = 0; c < columns; c += kLargest)
      split(r, c, std::min(kLargest, rows - r), std::min(kLargest, columns - c));
  return cells;
}

float EyeCenterZ() {
  const float az = std::asin(FaceLayout::kEyeX / 0.078f), el = std::asin(FaceLayout::kEyeY / 0.1f);
  const Vector3 d(std::sin(az) * std::cos(el), std::sin(el), std::cos(az) * std::cos(el));
  Vector3 p = d * BaseRadius(az, el);
  p.z += FaceRelief(p.x, p.y);
  return p.z + 0.0036f - FaceLayout::kEyeRadius;
}

void AddEyeballs(MeshBuilder& builder, float eyeZ) {
  for (int eye = -1; eye <= 1; eye += 2) {
    const Vector3 center(eye * FaceLayout::kEyeX, FaceLayout::kEyeY, eyeZ);
    // The rings crowd toward the front pole, which shows between the lids; the back of the
    // eyeball, always inside the head, takes a few wide ones.
    const int segments = 40, rings = 18, first = builder.VertexCount();
    for (int r = 0; r <= rings; ++r) {
      const float polar = kPi * std::pow(static_cast<float>(r) / rings, 1.4f);  // 0 at the front
      for (int s = 0; s <= segments; ++s) {
        const float around = 2 * kPi * s / segments;
        const Vector3 n(std::sin(polar) * std::cos(around), std::sin(polar) * std::sin(around),
                        std::cos(polar));
        const float q = polar / kPi * 0.5f;
        builder.AddVertex(center + n * FaceLayout::kEyeRadius, n,
                          {0.5f + q * std::cos(around) * -1.0f, 0.5f + q * std::sin(around)});
      }
    }
    for (int r = 0; r < rings; ++r) {
      for (int s = 0; s < segments; ++s) {
        const int a = first + r * (segments + 1) + s, b = a + segments + 1;
        if (r > 0) builder.AddTriangle(a, a + 1, b + 1, 1);
        if (r + 1 < rings) builder.AddTriangle(a, b + 1, b, 1);
      }
    }
  }
}

// The face's skin at head-local (x, y) before the eyes cut their openings: its depth, found by
// walking the direction until the surface point lands on (x, y).
float SkinDepthAt(float x, float y) {
  float azimuth = std::asin(std::clamp(x / 0.08f, -1.0f, 1.0f));
  float elevation = std::asin(std::clamp(y / 0.09f, -1.0f, 1.0f));
  Vector3 p(0);
  for (int i = 0; i < 6; ++i) {
    const Vector3 d(std::sin(azimuth) * std::cos(elevation), std::sin(elevation),
                    std::cos(azimuth) * std::cos(elevation));
    p = d * BaseRadius(azimuth, elevation);
    const float front = SmoothStep(0.05f, 0.6f, d.z) * SmoothStep(-0.2f, 0.05f, p.y + 0.115f);
    p.z += FaceRelief(p.x, p.y) * front;
    azimuth += (x - p.x) / std::max(0.02f, std::sqrt(p.x * p.x + p.z * p.z));
    elevation += (y - p.y) / std::max(0.02f, glm::length(p));
  }
  return p.z;
}

// The upper lashes of both eyes: a tapered dark ribbon along each upper lid's edge, curling up
// and out when open; `close` moves them with the lid to where the lids meet, where they hang
// down as a fringe over the closed lids. Each root sits just over the lid's skin (the lid's
// curve over the eyeball, or the face where that lies further out), so no part of the ribbon
// sinks into the lid. Roots and tips alternate, inner corner to outer; texture coordinates pick
// the eye texture's dark corner.
constexpr int kLashSegments = 28;
// The lashes' normal faces down and a little forward, away from the key light: the ribbons stay
// dark instead of catching the eyes' glossy highlight.
const Vector3 kLashNormal = glm::normalize(Vector3(0, -0.8f, 0.6f));

std::vector<Vector3> LashPositions(float close, float eyeZ) {
  std::vector<Vector3> points;
  const float halfWidth = FaceLayout::kEyeHalfWidth;
  const float lidR = FaceLayout::kEyeRadius + 0.0009f;
  for (int eye = -1; eye <= 1; eye += 2) {
    for (int k = 0; k <= kLashSegments; ++k) {
      const float dx = halfWidth * (-0.9f + 1.84f * k / kLashSegments);
      const float sx = Saturate(1 - (dx / halfWidth) * (dx / halfWidth));
      const float lean = 0.0012f * (dx / halfWidth);
      const float top = FaceLayout::kEyeTop * std::pow(sx, 0.75f) + lean;
      const float bottom = FaceLayout::kEyeBottom * std::pow(sx, 0.9f) + lean * 0.5f;
      const float meet = bottom + 0.28f * (top - bottom);
      const float y = top + (meet - top) * close;
      const float x = eye * (FaceLayout::kEyeX + dx);
      const float lid = eyeZ + std::sqrt(std::max(0.0f, lidR * lidR - dx * dx - y * y));
      const float z = std::max(lid, SkinDepthAt(x, FaceLayout::kEyeY + y)) + 0.00025f;
      const float along = (dx / halfWidth + 1) * 0.5f;  // 0 inner corner, 1 outer
      const float length = 0.0024f * (0.3f + 0.7f * std::sqrt(sx)) * (0.7f + 0.45f * along);
      const Vector3 open = glm::normalize(Vector3(0.35f * along, 0.75f, 0.55f));
      const Vector3 shut = glm::normalize(Vector3(0.2f * along, -0.55f, 0.8f));
      Vector3 dir = glm::normalize(open + (shut - open) * close);
      dir.x *= static_cast<float>(eye);
      const Vector3 root(x, FaceLayout::kEyeY + y, z);
      points.push_back(root);
      points.push_back(root + dir * length);
    }
  }
  return points;
}

// The lash ribbons, drawn from both sides: open they face the viewer, closed they hang edge-on
// and turn, and a one-sided ribbon would lose its turned parts.
void AddLashes(MeshBuilder& builder, float eyeZ) {
  const std::vector<Vector3> points = LashPositions(0, eyeZ);
  const int first = builder.VertexCount();
  for (size_t i = 0; i < points.size(); ++i)
    builder.AddVertex(points[i], kLashNormal, {i % 2 == 0 ? 0.02f : 0.04f, 0.02f});
  for (int eye = 0; eye < 2; ++eye) {
    for (int k = 0; k < kLashSegments; ++k) {
      const int root = first + 2 * (eye * (kLashSegments + 1) + k), tip = root + 1;
      const int nextRoot = root + 2, nextTip = root + 3;
      builder.AddQuad(root, tip, nextTip, nextRoot, 1);
      std::vector<int>& triangles = builder.triangles[1];
      const size_t n = triangles.size();
      for (size_t t = n - 6; t < n; t += 3)
        triangles.insert(triangles.end(), {triangles[t], triangles[t + 2], triangles[t + 1]});
    }
  }
}

}  // namespace

namespace {

// The lower face's rows of the texture layout, v 0..kLowerFaceTop (the neck, the chin, the lips,
// the nose and the cheeks under the eyes), are spread unevenly: the lips' band gets about 1.7
// times the texels it would have, so their outline stays smooth when the face is seen close up;
// the neck (mostly under the cape, and stretched up and down by the layout anyway), the chin and
// the nose give up some. Above kLowerFaceTop (the eyes, the brows and all above) the layout is
// unchanged. The density is tabulated once, with its running sum, for both directions.
constexpr float kLowerFaceTop = 0.36f;
class LowerFaceRows {
 public:
  LowerFaceRows() {
    std::vector<float> density(kSteps);
    double total = 0;
    for (int i = 0; i < kSteps; ++i) {
      const float v = kLowerFaceTop * (i + 0.5f) / kSteps;
      const float lips = SmoothStep(0.07f, 0.095f, v) * (1 - SmoothStep(0.185f, 0.205f, v));
      const float chin = SmoothStep(0.0f, 0.06f, v);
      const float upper = SmoothStep(0.28f, kLowerFaceTop, v);
      density[i] = 0.3f + 0.35f * chin + 1.55f * lips +
                   0.4f * (1 - lips) * SmoothStep(0.17f, 0.24f, v) + 0.3f * upper;
      total += density[i];
    }
    // Scaled so the band keeps its total height (and ends where the unchanged layout begins).
    cumulative_[0] = 0;
    double sum = 0;
    for (int i = 0; i < kSteps; ++i) {
      sum += density[i];
      cumulative_[i + 1] = static_cast<float>(kLowerFaceTop * sum / total);
    }
  }
  // Texture v of a layout v (the layout's v before the spread), and back.
  float Spread(float v) const {
    if (v >= kLowerFaceTop || v <= 0) return v;
    const float f = v / kLowerFaceTop * kSteps;
    const int i = std::min(kSteps - 1, static_cast<int>(f));
    return cumulative_[i] + (cumulative_[i + 1] - cumulative_[i]) * (f - i);
  }
  float Unspread(float v) const {
    if (v >= kLowerFaceTop || v <= 0) return v;
    const float* at = std::upper_bound(cumulative_, cumulative_ + kSteps + 1, v);
    const int i = std::clamp(static_cast<int>(at - cumulative_) - 1, 0, kSteps - 1);
    const float span = cumulative_[i + 1] - cumulative_[i];
    const float f = span > 0 ? (v - cumulative_[i]) / span : 0;
    return kLowerFaceTop * (i + f) / kSteps;
  }

 private:
  static constexpr int kSteps = 512;
  float cumulative_[kSteps + 1];
};

const LowerFaceRows& LowerFace() {
  static const LowerFaceRows rows;
  return rows;
}

// The layout's v (before the spread) of a texture v.
float LayoutV(float v) {
  return LowerFace().Unspread(v);
}

}  // namespace

Vector2 HeadUvOfAngles(float azimuth, float elevation) {
  const float u =
      0.5f - 0.5f * std::copysign(Warp(std::min(1.0f, std::abs(azimuth) / kPi)), azimuth);
  const float v =
      0.5f + 0.5f * std::copysign(Warp(std::min(1.0f, std::abs(elevation) / (kPi / 2))), elevation);
  return {u, LowerFace().Spread(v)};
}

void HeadAnglesOfUv(Vector2 uv, float& azimuth, float& elevation) {
  const float su = (0.5f - uv.x) * 2, sv = (LayoutV(uv.y) - 0.5f) * 2;
  azimuth = std::copysign(Unwarp(std::min(1.0f, std::abs(su))), su) * kPi;
  elevation = std::copysign(Unwarp(std::min(1.0f, std::abs(sv))), sv) * (kPi / 2);
}

Vector3 HeadSurfacePoint(float azimuth, float elevation) {
  // The eyeballs' depth is one number for the whole head: worked out once.
  static const float eyeZ = EyeCenterZ();
  float facing = 0;
  const Vector3 skin = SkinPoint(azimuth, elevation, facing);
  return ExpressedPoint(skin, facing, Expression{}, eyeZ);
}

std::unique_ptr<platform::Mesh> BuildHeadMesh() {
  const float eyeZ = EyeCenterZ();
  const std::vector<float> az = DenseAngles(kColumns, -kPi, kPi, ColumnDensity);
  const std::vector<float> el = DenseAngles(kRows, -kPi / 2, kPi / 2, RowDensity);
  const Expression shapes[5] = {
      {},            // neutral
      {.close = 1},  // EyesClosed
      {.close = 1, .cornerY = 0.0012f, .cornerOut = 0.0022f, .cheek = 0.7f, .nose = 1},  // Pain
      {.close = 0.38f, .cornerY = -0.0026f, .lowerLipUp = 0.0012f},                      // Angry
      {.lowerLid = 0.42f, .cornerY = 0.0045f, .cornerOut = 0.0026f, .cheek = 1},         // Happy
  };
  // The skin on the full grid first; the drawn mesh keeps only the grid points its cells need.
  const int stride = kColumns + 1, gridPoints = (kRows + 1) * stride;
  std::vector<std::vector<Vector3>> gridShapes(5, std::vector<Vector3>(gridPoints));
  std::vector<Vector2> gridUv(gridPoints);
  for (int r = 0; r <= kRows; ++r) {
    for (int c = 0; c <= kColumns; ++c) {
      float facing = 0;
      const Vector3 skin = SkinPoint(az[c], el[r], facing);
      const int i = r * stride + c;
      for (int s = 0; s < 5; ++s) gridShapes[s][i] = ExpressedPoint(skin, facing, shapes[s], eyeZ);
      gridUv[i] = HeadUvOfAngles(az[c], el[r]);
    }
  }
  // Smooth normals and tangents come from the full grid, so the drawn mesh shades like it; the
  // back seam (under the hair) is welded by hand and each pole has one normal.
  auto at = [&](int r, int c) { return r * stride + c; };
  platform::Mesh grid("HeadGrid");
  grid.SetVertices(gridShapes[0]);
  grid.SetUv(gridUv);
  {
    std::vector<int> triangles;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        const int a = at(r, c), b = at(r + 1, c);
        if (r > 0) triangles.insert(triangles.end(), {a, a + 1, b + 1});
        if (r + 1 < kRows) triangles.insert(triangles.end(), {a, b + 1, b});
      }
    }
    grid.SetTriangles(triangles, 0);
  }
  auto gridNormals = [&](const std::vector<Vector3>& positions,
                         const std::vector<Vector3>* fallback) {
    grid.SetVertices(positions);
    grid.RecalculateNormals();
    std::vector<Vector3> normals = grid.Normals();
    for (int r = 0; r <= kRows; ++r) {
      const int a = at(r, 0), b = at(r, kColumns);
      normals[a] = normals[b] = glm::normalize(normals[a] + normals[b] + Vector3(0, 0, -1e-6f));
    }
    for (int c = 0; c <= kColumns; ++c) {
      normals[at(0, c)] = Vector3(0, -1, 0);
      normals[at(kRows, c)] = Vector3(0, 1, 0);
    }
    for (int i = 0; i < gridPoints; ++i) {
      if (glm::length(normals[i]) < 0.5f)
        normals[i] =
            fallback ? (*fallback)[i] : glm::normalize(positions[i] + Vector3(0, 0, 1e-5f));
    }
    return normals;
  };
  const std::vector<Vector3> neutralGridNormals = gridNormals(gridShapes[0], nullptr);
  grid.SetVertices(gridShapes[0]);
  grid.SetNormals(neutralGridNormals);
  grid.RecalculateTangents();
  const std::vector<Vector4> gridTangents = grid.Tangents();
  const std::vector<GridCell> cells = SkinCells(gridShapes, gridUv, neutralGridNormals, az, el);
  // Every corner of a cell is drawn; a merged cell with more drawn points along its sides (where
  // finer neighbours meet it) is drawn as a fan around its centre, so no edge has a T-junction.
  std::vector<char> drawn(gridPoints, 0);
  for (const GridCell& cell : cells) {
    for (int dr : {0, cell.height})
      for (int dc : {0, cell.width}) drawn[at(cell.row + dr, cell.column + dc)] = 1;
  }
  // The back seam's two columns are one line on the head: both keep the same points.
  for (int r = 0; r <= kRows; ++r) {
    const char either = drawn[at(r, 0)] | drawn[at(r, kColumns)];
    drawn[at(r, 0)] = drawn[at(r, kColumns)] = either;
  }
  std::vector<std::vector<int>> rims(cells.size());
  for (size_t k = 0; k < cells.size(); ++k) {
    const GridCell& cell = cells[k];
    const int r0 = cell.row, c0 = cell.column, r1 = r0 + cell.height, c1 = c0 + cell.width;
    // Around the cell in the grid's winding: along the lower row, up the far column, back along
    // the upper row, down the near column.
    std::vector<int>& rim = rims[k];
    for (int c = c0; c < c1; ++c)
      if (drawn[at(r0, c)]) rim.push_back(at(r0, c));
    for (int r = r0; r < r1; ++r)
      if (drawn[at(r, c1)]) rim.push_back(at(r, c1));
    for (int c = c1; c > c0; --c)
      if (drawn[at(r1, c)]) rim.push_back(at(r1, c));
    for (int r = r1; r > r0; --r)
      if (drawn[at(r, c0)]) rim.push_back(at(r, c0));
    if (rim.size() > 4 && cell.height > 1 && cell.width > 1)
      drawn[at(r0 + cell.height / 2, c0 + cell.width / 2)] = 1;
  }
  MeshBuilder builder;
  std::vector<int> vertexOf(gridPoints, -1);
  std::vector<int> gridPoint;
  for (int i = 0; i < gridPoints; ++i) {
    if (!drawn[i]) continue;
    vertexOf[i] = builder.VertexCount();
    gridPoint.push_back(i);
    const Vector3 p = gridShapes[0][i];
    builder.AddVertex(p, glm::normalize(p + Vector3(0, 0, 1e-4f)), gridUv[i]);
  }
  // The grid winds outward by its layout (azimuth toward +x at the front, elevation up), not by
  // each triangle's normal: steep walls of the relief (a lip's upper face, the nose's underside)
  // lean far from the radial direction and must keep their winding. A triangle with a side along
  // a pole (where a whole row is one point) is left out.
  builder.triangles.resize(1);
  std::vector<int>& skin = builder.triangles[0];
  auto add = [&](int a, int b, int c) {
    auto pole = [&](int i, int j) {
      const int r = i / stride;
      return (r == 0 || r == kRows) && j / stride == r;
    };
    if (pole(a, b) || pole(b, c) || pole(c, a)) return;
    skin.insert(skin.end(), {vertexOf[a], vertexOf[b], vertexOf[c]});
  };
  for (size_t k = 0; k < cells.size(); ++k) {
    const GridCell& cell = cells[k];
    const std::vector<int>& rim = rims[k];
    const int r0 = cell.row, c0 = cell.column, r1 = r0 + cell.height, c1 = c0 + cell.width;
    if (rim.size() == 4) {
      const int a = at(r0, c0), b = at(r1, c0);
      add(a, a + cell.width, b + cell.width);
      add(a, b + cell.width, b);
    } else if (cell.height > 1 && cell.width > 1) {
      const int centre = at(r0 + cell.height / 2, c0 + cell.width / 2);
      for (size_t j = 0; j < rim.size(); ++j) add(centre, rim[j], rim[(j + 1) % rim.size()]);
    } else {
      // A strip one step thick: its two long sides' points zipped together in order.
      const bool across = cell.height == 1;
      std::vector<int> near, far;
      for (int s = 0; s <= (across ? cell.width : cell.height); ++s) {
        const int n = across ? at(r0, c0 + s) : at(r0 + s, c0);
        const int f = across ? at(r1, c0 + s) : at(r0 + s, c1);
        if (drawn[n]) near.push_back(n);
        if (drawn[f]) far.push_back(f);
      }
      size_t i = 0, j = 0;
      auto step = [&](int point) { return across ? point % stride : point / stride; };
      while (i + 1 < near.size() || j + 1 < far.size()) {
        const bool advanceNear =
            j + 1 >= far.size() || (i + 1 < near.size() && step(near[i + 1]) <= step(far[j + 1]));
        if (advanceNear) {
          if (across)
            add(near[i], near[i + 1], far[j]);
          else
            add(near[i], far[j], near[i + 1]);
          ++i;
        } else {
          if (across)
            add(near[i], far[j + 1], far[j]);
          else
            add(near[i], far[j], far[j + 1]);
          ++j;
        }
      }
    }
  }
  const int gridCount = builder.VertexCount();
  AddEyeballs(builder, eyeZ);
  const int lashFirst = builder.VertexCount();
  AddLashes(builder, eyeZ);
  auto mesh = builder.Build("HeadBody", 2);
  // The eyes' normals from their own triangles, the skin's from the full grid, the lashes' fixed.
  mesh->RecalculateNormals();
  std::vector<Vector3> neutralNormals = mesh->Normals();
  for (size_t i = 0; i < neutralNormals.size(); ++i) {
    if (glm::length(neutralNormals[i]) < 0.5f)
      neutralNormals[i] = glm::normalize(mesh->Vertices()[i] + Vector3(0, 0, 1e-5f));
  }
  for (int v = 0; v < gridCount; ++v) neutralNormals[v] = neutralGridNormals[gridPoint[v]];
  for (int i = lashFirst; i < mesh->VertexCount(); ++i)
    neutralNormals[static_cast<size_t>(i)] = kLashNormal;
  mesh->SetNormals(neutralNormals);
  mesh->RecalculateTangents();
  std::vector<Vector4> tangents = mesh->Tangents();
  for (int v = 0; v < gridCount; ++v) tangents[v] = gridTangents[gridPoint[v]];
  mesh->SetTangents(tangents);
  const char* names[5] = {"", "EyesClosed", "Pain", "Angry", "Happy"};
  for (int s = 1; s < 5; ++s) {
    const std::vector<Vector3> normals = gridNormals(gridShapes[s], &neutralGridNormals);
    const size_t n = mesh->Vertices().size();
    std::vector<Vector3> dv(n), dn(n);
    // The lashes follow the upper lids.
    const std::vector<Vector3> lashes = LashPositions(shapes[s].close, eyeZ);
    for (size_t i = 0; i < lashes.size(); ++i)
      dv[static_cast<size_t>(lashFirst) + i] = lashes[i] - mesh->Vertices()[lashFirst + i];
    for (int v = 0; v < gridCount; ++v) {
      const int i = gridPoint[v];
      dv[v] = gridShapes[s][i] - gridShapes[0][i];
      dn[v] = normals[i] - neutralGridNormals[i];
    }
    mesh->AddBlendShapeFrame(names[s], 100, std::move(dv), std::move(dn), {});
  }
  mesh->RecalculateBounds();
  return mesh;
}

FaceSurface::FaceSurface(const platform::Mesh& mesh, int subMesh)
    : positions_(mesh.Vertices()), normals_(mesh.Normals()), uvs_(mesh.Uv()) {
  cells_.resize(static_cast<size_t>(columns_) * rows_);
  const std::vector<int>& tris = mesh.GetTriangles(subMesh);
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    const Vector3 &a = positions_[tris[t]], &b = positions_[tris[t + 1]],
                  &c = positions_[tris[t + 2]];
    if (a.z < 0 && b.z < 0 && c.z < 0) continue;
    const float x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
    const float y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
    const int cx0 = std::max(0, static_cast<int>((x0 - minX_) / cell_));
    const int cx1 = std::min(columns_ - 1, static_cast<int>((x1 - minX_) / cell_));
    const int cy0 = std::max(0, static_cast<int>((y0 - minY_) / cell_));
    const int cy1 = std::min(rows_ - 1, static_cast<int>((y1 - minY_) / cell_));
    const int index = static_cast<int>(triangles_.size());
    triangles_.insert(triangles_.end(), {tris[t], tris[t + 1], tris[t + 2]});
    for (int cy = cy0; cy <= cy1; ++cy) {
      for (int cx = cx0; cx <= cx1; ++cx)
        cells_[static_cast<size_t>(cy) * columns_ + cx].push_back(index);
    }
  }
}

std::optional<FaceSurface::Hit> FaceSurface::At(float x, float y) const {
  const int cx = static_cast<int>((x - minX_) / cell_), cy = static_cast<int>((y - minY_) / cell_);
  if (cx < 0 || cy < 0 || cx >= columns_ || cy >= rows_) return std::nullopt;
  std::optional<Hit> best;
  for (int index : cells_[static_cast<size_t>(cy) * columns_ + cx]) {
    const int ia = triangles_[index], ib = triangles_[index + 1], ic = triangles_[index + 2];
    const Vector3 &a = positions_[ia], &b = positions_[ib], &c = positions_[ic];
    const float det = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    if (std::abs(det) < 1e-14f) continue;
    const float wa = ((b.y - c.y) * (x - c.x) + (c.x - b.x) * (y - c.y)) / det;
    const float wb = ((c.y - a.y) * (x - c.x) + (a.x - c.x) * (y - c.y)) / det;
    const float wc = 1 - wa - wb;
    if (wa < -1e-5f || wb < -1e-5f || wc < -1e-5f) continue;
    const Vector3 n = glm::normalize(normals_[ia] * wa + normals_[ib] * wb + normals_[ic] * wc);
    if (n.z <= 0.05f) continue;
    const float z = a.z * wa + b.z * wb + c.z * wc;
    if (best && best->position.z >= z) continue;
    best = Hit{
        {x, y, z}, n, uvs_.empty() ? Vector2(0) : uvs_[ia] * wa + uvs_[ib] * wb + uvs_[ic] * wc};
  }
  return best;
}

namespace {

// Head-local point of the plain head (without the face's relief) under a texel of the head's
// layout.
Vector3 FacePointOfUv(Vector2 uv) {
  float az = 0, el = 0;
  HeadAnglesOfUv(uv, az, el);
  const float r = BaseRadius(az, el);
  return {std::sin(az) * std::cos(el) * r, std::sin(el) * r, std::cos(az) * std::cos(el) * r};
}

}  // namespace

namespace {

// Head-local points for every texel of a size x size texture, from a coarse table.
std::vector<Vector3> FacePointTable(int size) {
  const int coarse = 129;
  std::vector<Vector3> table(static_cast<size_t>(coarse) * coarse);
  for (int j = 0; j < coarse; ++j) {
    for (int i = 0; i < coarse; ++i)
      table[static_cast<size_t>(j) * coarse + i] =
          FacePointOfUv({i / (coarse - 1.0f), j / (coarse - 1.0f)});
  }
  std::vector<Vector3> out(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    const float fy = (y + 0.5f) / size * (coarse - 1);
    const int j = std::min(coarse - 2, static_cast<int>(fy));
    const float ty = fy - j;
    for (int x = 0; x < size; ++x) {
      const float fx = (x + 0.5f) / size * (coarse - 1);
      const int i = std::min(coarse - 2, static_cast<int>(fx));
      const float tx = fx - i;
      const Vector3 a = table[static_cast<size_t>(j) * coarse + i],
                    b = table[static_cast<size_t>(j) * coarse + i + 1];
      const Vector3 c = table[static_cast<size_t>(j + 1) * coarse + i],
                    d = table[static_cast<size_t>(j + 1) * coarse + i + 1];
      out[static_cast<size_t>(y) * size + x] =
          (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
    }
  }
  return out;
}

// Paints a size x size texture in the head's layout; `paint` gets the texel's uv and the
// head-local x and y of the skin under it (from `points`, FacePointTable(size)).
std::unique_ptr<platform::Texture2D> PaintFace(
    int size, const std::string& name, const std::vector<Vector3>& points,
    const std::function<Color(float, float, float, float)>& paint) {
  return PaintTexture(size, size, name, [&](float u, float v) {
    const int x = std::min(size - 1, static_cast<int>(u * size));
    const int y = std::min(size - 1, static_cast<int>(v * size));
    const Vector3 p = points[static_cast<size_t>(y) * size + x];
    return paint(u, v, p.x, p.y);
  });
}

// The lips' coverage at head-local (x, y): the upper lip's and the lower lip's, each with an
// edge about a texel wide, so the outline stays clean.
struct LipCover {
  float upper, lower;
};
LipCover LipMask(float x, float y) {
  const float ax = std::abs(x);
  if (ax > kMouthHalfWidth + 0.002f || y > -0.058f || y < -0.082f) return {0, 0};
  const LipOutline o = LipsAt(x);
  const float soft = 0.0004f;
  const float side = SmoothStep(kMouthHalfWidth + 0.0004f, kMouthHalfWidth - 0.0016f, ax);
  const float border = o.line + o.upper, edge = o.line - o.lower;
  const float upper =
      SmoothStep(border + soft, border - soft, y) * SmoothStep(o.line - soft, o.line, y);
  const float lower =
      SmoothStep(edge - 1.5f * soft, edge + 1.5f * soft, y) * SmoothStep(o.line + soft, o.line, y);
  return {upper * side, lower * side};
}

}  // namespace

std::unique_ptr<platform::Texture2D> BuildSkinTexture(uint32_t seed) {
  // Relative colours: the material's _Color carries the tone, so one texture serves every level.
  const Color base(0.96f, 0.96f, 0.96f, 1);
  const Color blush(1.0f, 0.80f, 0.80f, 1);
  const Color lid(0.90f, 0.80f, 0.82f, 1);
  const Color lips(0.84f, 0.50f, 0.53f, 1);
  const Color lash(0.12f, 0.07f, 0.07f, 1);
  // The noise runs over the layout before the lower face's spread, so the grain and the pores
  // keep their size and shape over the lips' band. (Painted row by row: one lookup per row.)
  float rowV = -1, noiseV = 0;
  const int size = 512;
  const std::vector<Vector3> points = FacePointTable(size);
  return PaintFace(size, "SkinTexture", points, [&](float u, float v, float x, float y) {
    const float ax = std::abs(x);
    if (v != rowV) rowV = v, noiseV = LayoutV(v);
    // Where a texel is much taller on the skin than the grain (the front of the chin: its few
    // rows span the whole chin's turn, over 2 mm a texel against 0.4 mm across), the fine grain
    // and the pores would stretch into short vertical streaks, so they fade out there and only the
    // broad mottling stays.
    const int tx = std::min(size - 1, static_cast<int>(u * size));
    const int ty = std::min(size - 2, static_cast<int>(v * size));
    const float tall = glm::length(points[static_cast<size_t>(ty + 1) * size + tx] -
                                   points[static_cast<size_t>(ty) * size + tx]);
    const float broad = FractalNoise(u * 9, noiseV * 9, 2, seed) - 0.5f;
    const float fine =
        (ValueNoise(u * 180, noiseV * 180, seed + 17) - 0.5f) * SmoothStep(0.0011f, 0.0006f, tall);
    // Pores: a sparse scatter of tiny darker specks over the fine grain.
    const float pore = SmoothStep(0.72f, 0.9f, ValueNoise(u * 420, noiseV * 420, seed + 29)) *
                       SmoothStep(0.0008f, 0.00045f, tall);
    // The neck's texels are stretched up and down (the layout packs the lower pole tightly, a
    // few texels over the whole neck), so any noise that varies around it draws vertical
    // streaks: all of it, the broad mottling too, fades out under the jaw.
    const float grain = SmoothStep(-0.112f, -0.098f, y);
    const float k = 1 + (broad * 0.05f + fine * 0.03f - pore * 0.035f) * grain;
    Color c(base.r * k, base.g * k, base.b * k, 1);
    // The ears (about u 0.06..0.23 and 0.77..0.94, v 0.2..0.62): rosier, with a shaded bowl
    // inside the rim.
    if (std::abs(std::abs(u - 0.5f) - 0.355f) < 0.085f && v > 0.2f && v < 0.62f) {
      float azimuth = 0, elevation = 0;
      HeadAnglesOfUv({u, v}, azimuth, elevation);
      const float earAz = std::abs(azimuth) - 1.52f, earEl = elevation + 0.17f;
      c = Mix(c, blush, 0.35f * Gauss(earAz, earEl, 0.13f, 0.26f));
      c = Mix(c, Color(0.7f, 0.52f, 0.52f, 1),
              0.45f * Gauss(earAz + 0.02f, earEl + 0.02f, 0.06f, 0.12f));
    }
    if (ax > 0.07f || y < -0.15f || y > 0.08f) return c;
    c = Mix(c, blush, 0.45f * Gauss(ax - 0.041f, y + 0.046f, 0.016f, 0.012f));
    c = Mix(c, blush, 0.25f * Gauss(x, y + 0.045f, 0.006f, 0.005f));
    c = Mix(c, blush, 0.10f * Gauss(x, y - 0.055f, 0.05f, 0.02f));
    // A soft contact shadow along the top of the forehead, where the hairline falls.
    c = Mix(c, Color(0.82f, 0.74f, 0.72f, 1), 0.35f * SmoothStep(0.045f, 0.07f, y));
    // Under the chin and along the jaw's lower edge the neck lies in the jaw's shade, which sets
    // the chin and the jaw line off from the neck.
    const float reach = ax - 0.022f;
    const float jawLine = -0.1045f + 0.4f * (reach + std::sqrt(reach * reach + 0.008f * 0.008f));
    c = Mix(c, Color(0.68f, 0.56f, 0.57f, 1),
            0.48f * SmoothStep(jawLine - 0.001f, jawLine - 0.005f, y) *
                (1 - SmoothStep(-0.118f, -0.14f, y)) * SmoothStep(0.064f, 0.05f, ax));
    // The nose: its side walls shaded, its bridge and tip catching the light, a crease around
    // each wing, and the nostrils dark under the tip.
    const float noseLength =
        SmoothStep(0.002f, -0.010f, y) * (1 - SmoothStep(-0.0375f, -0.0435f, y));
    c = Mix(c, Color(0.78f, 0.66f, 0.66f, 1),
            0.34f * noseLength * Gauss(ax - 0.0072f, 0, 0.0022f, 1));
    c = Mix(c, Color(1, 0.97f, 0.95f, 1), 0.24f * noseLength * Gauss(x, 0, 0.0016f, 1));
    c = Mix(c, Color(1, 0.96f, 0.94f, 1), 0.30f * Gauss(x + 0.001f, y + 0.0387f, 0.0028f, 0.0024f));
    c = Mix(c, Color(0.70f, 0.54f, 0.55f, 1),
            0.50f * Gauss(ax - 0.0126f, y + 0.0449f, 0.0010f, 0.0032f));
    c = Mix(c, Color(0.74f, 0.58f, 0.58f, 1),
            0.35f * Gauss(ax - 0.0096f, y + 0.0486f, 0.0028f, 0.0007f));
    c = Mix(c, Color(0.78f, 0.62f, 0.62f, 1), 0.30f * Gauss(x, y + 0.0473f, 0.0028f, 0.0011f));
    c = Mix(c, Color(0.30f, 0.15f, 0.16f, 1),
            0.88f * Gauss(ax - 0.0047f, y + 0.0476f, 0.0018f, 0.0009f));
    // The lips: a clean outline, the upper lip deeper in colour (it faces down) with a pale roll
    // of skin above its border, the lower lip fuller and lighter with a soft highlight, the mouth
    // line dark between them, and the lower lip's shade on the groove under it.
    if (ax < kMouthHalfWidth + 0.006f && y > -0.09f && y < -0.056f) {
      const LipCover lip = LipMask(x, y);
      const LipOutline o = LipsAt(x);
      const float lipSide = SmoothStep(kMouthHalfWidth + 0.003f, kMouthHalfWidth - 0.003f, ax);
      c = Mix(c, Color(1.0f, 0.97f, 0.95f, 1),
              0.30f * Gauss(y - o.line - o.upper - 0.0006f, 0, 0.0004f, 1) * o.taper);
      c = Mix(c, Color(0.80f, 0.66f, 0.66f, 1),
              0.35f * Gauss(y - o.line + o.lower + 0.0028f, 0, 0.0020f, 1) * o.taper);
      const float lowerT = o.lower > 1e-5f ? Saturate((o.line - y) / o.lower) : 0;
      Color lipColor = Mix(Color(0.70f, 0.38f, 0.42f, 1), lips,
                           lip.lower / std::max(1e-4f, lip.upper + lip.lower));
      lipColor = Mix(lipColor, Color(0.97f, 0.72f, 0.72f, 1),
                     0.55f * lip.lower * Gauss(x + 0.0015f, lowerT - 0.42f, 0.0055f, 0.16f));
      c = Mix(c, lipColor, 0.94f * std::max(lip.upper, lip.lower));
      c = Mix(c, Color(0.30f, 0.13f, 0.15f, 1),
              0.85f * Gauss(y - o.line, 0, 0.00042f, 1) * lipSide);
      c = Mix(c, Color(0.45f, 0.25f, 0.26f, 1),
              0.5f * Gauss(ax - kMouthHalfWidth, y - o.line, 0.0012f, 0.0009f));
    }
    for (int eye = -1; eye <= 1; eye += 2) {
      const float dx = (x - eye * FaceLayout::kEyeX) * eye, dy = y - FaceLayout::kEyeY;
      const float r = std::sqrt(dx * dx + dy * dy);
      if (r > 0.02f) continue;
      c = Mix(c, lid,
              0.55f * (1 - SmoothStep(FaceLayout::kEyeRadius - 0.001f,
                                      FaceLayout::kEyeRadius + 0.003f, r)));
      const float halfWidth = FaceLayout::kEyeHalfWidth;
      const float s = Saturate(1 - (dx / halfWidth) * (dx / halfWidth));
      const float lean = 0.0012f * (dx / halfWidth);
      const float top = FaceLayout::kEyeTop * std::pow(s, 0.75f) + lean;
      const float bottom = FaceLayout::kEyeBottom * std::pow(s, 0.9f) + lean * 0.5f;
      const float meet = bottom + 0.28f * (top - bottom);
      const float inside = SmoothStep(-halfWidth - 0.0022f, -halfWidth + 0.001f, dx) *
                           (1 - SmoothStep(halfWidth, halfWidth + 0.0032f, dx));
      const float wing = 1 + 0.8f * SmoothStep(0.2f * halfWidth, halfWidth, dx);
      const float upperLine = Gauss(dy - top - 0.0004f, 0, 0.0005f * wing, 1) * inside;
      const float meetLine = Gauss(dy - meet, 0, 0.00045f * wing, 1) * inside * (s > 0 ? 1.f : 0.f);
      // The open lid's line is soft eyeliner (the lashes themselves are geometry that closes
      // with the lid); the crease where the closed lids meet stays painted.
      c = Mix(c, lash, Saturate(0.3f * upperLine + 0.7f * meetLine));
    }
    return c;
  });
}

std::unique_ptr<platform::Texture2D> BuildMakeUpTexture() {
  return PaintFace(256, "MakeUpTexture", FacePointTable(256), [](float, float, float x, float y) {
    const float ax = std::abs(x);
    const float cheeks = 0.35f * Gauss(ax - 0.043f, y + 0.043f, 0.014f, 0.01f);
    const LipCover cover = LipMask(x, y);
    const float lips = 0.55f * std::max(cover.upper, cover.lower);
    float shadow = 0;
    for (int eye = -1; eye <= 1; eye += 2) {
      const float dx = (x - eye * FaceLayout::kEyeX) * eye, dy = y - FaceLayout::kEyeY;
      shadow = std::max(shadow, 0.35f * Gauss(dx - 0.002f, dy - 0.007f, 0.011f, 0.004f));
    }
    Color c(0.93f, 0.55f, 0.6f, 0);
    if (lips > cheeks) c = Color(0.82f, 0.3f, 0.38f, 0);
    if (shadow > std::max(cheeks, lips)) c = Color(0.72f, 0.55f, 0.7f, 0);
    c.a = Saturate(std::max({cheeks, lips, shadow}));
    return c;
  });
}

std::unique_ptr<platform::Texture2D> BuildEyeTexture(const Color& iris) {
  return PaintTexture(256, 256, "EyeTexture", [&](float u, float v) {
    const float dx = u - 0.5f, dy = v - 0.5f, q = std::sqrt(dx * dx + dy * dy);
    // Outside the eyeball's disk (its back pole is at q 0.5): the lashes' colour.
    if (q > 0.56f) return Color(0.07f, 0.045f, 0.045f, 1);
    const float angle = std::atan2(dy, dx);
    Color sclera = Mix(Color(0.97f, 0.96f, 0.94f, 1), Color(0.9f, 0.82f, 0.8f, 1),
                       SmoothStep(0.12f, 0.35f, q));
    const float irisR = 0.098f, pupilR = 0.04f;
    const float streak = 0.5f + 0.5f * std::sin(angle * 23) * std::sin(angle * 7 + q * 60);
    Color irisColor = Mix(Color(iris.r * 1.35f, iris.g * 1.3f, iris.b * 1.2f, 1), iris,
                          SmoothStep(0.045f, 0.09f, q));
    irisColor =
        Mix(irisColor, Color(iris.r * 0.7f, iris.g * 0.7f, iris.b * 0.7f, 1), streak * 0.35f);
    Color c = Mix(sclera, irisColor, 1 - SmoothStep(irisR - 0.006f, irisR, q));
    c = Mix(c, Color(iris.r * 0.35f, iris.g * 0.35f, iris.b * 0.4f, 1),
            Gauss(q - irisR + 0.004f, 0, 0.0045f, 1) * 0.9f);
    c = Mix(c, Color(0.03f, 0.025f, 0.03f, 1), 1 - SmoothStep(pupilR - 0.004f, pupilR + 0.002f, q));
    const float glint = Gauss(dx + 0.03f, dy - 0.034f, 0.011f, 0.011f);
    const float glint2 = Gauss(dx - 0.028f, dy + 0.03f, 0.006f, 0.006f);
    c = Mix(c, Color(1, 1, 1, 1), Saturate(1.6f * glint + 0.7f * glint2));
    return c;
  });
}

}  // namespace game::content
