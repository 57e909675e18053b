// The icon atlas: small anti-aliased raster helpers (shapes as signed distances, so every edge
// gets one pixel of coverage ramp and shapes combine by min / max) and the drawing of each icon.
#include "content/ui/icon_atlas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace content {
namespace {

using engine::Color;
using engine::Vector2;
using Sdf = std::function<float(Vector2)>;
using Paint = std::function<Color(Vector2)>;

// Paints the game's icons in code, once, into two transparent pictures and cuts sprites from them.
// A shape is a function giving the signed distance from a point to its edge, and a paint gives the
// colour at that point. A Pen evaluates both for each pixel of one grid cell and blends the result
// over what is there, so later fills cover earlier ones and the order of calls inside a drawing
// matters. Build hands out the cells in call order, and Icons keeps the finished atlas for later
// callers.
constexpr int kCell = 100;
// The margin is left free at the left and top of a picture, and cells are counted from the top
// left while pixel y runs upwards. Cell 7 is column 2, row 1, so its corner lies at x = 6 + 200 =
// 206 and y = picture size - 6 - 200.
constexpr int kMargin = 6;
constexpr int kColumns = 5;
constexpr int kFlagHeight = 64;

// Takes the colour as 0xRRGGBB, with alpha given separately. 0xC27A06 splits into 194, 122 and 6,
// which become about 0.76, 0.48 and 0.02.
Color Hex(unsigned rgb, float a = 1) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, a};
}
Paint Solid(Color c) {
  return [c](Vector2) { return c; };
}
// Top to bottom between two heights (y up).
Paint Vertical(Color top, Color bottom, float yBottom, float yTop) {
  // Beyond the two heights the colour stays flat because t is clamped. The heights must differ, or
  // the division has a zero divisor. Between 10 and 86, a point at y = 48 gives t = 38 / 76 = 0.5,
  // an even mix.
  return [=](Vector2 p) {
    const float t = std::clamp((p.y - yBottom) / (yTop - yBottom), 0.0f, 1.0f);
    return Color{bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
                 bottom.b + (top.b - bottom.b) * t, bottom.a + (top.a - bottom.a) * t};
  };
}

float Circle(Vector2 p, Vector2 c, float r) { return glm::length(p - c) - r; }
float Ellipse(Vector2 p, Vector2 c, Vector2 radii) {
  return (glm::length((p - c) / radii) - 1.0f) * std::min(radii.x, radii.y);
}
float Box(Vector2 p, Vector2 c, Vector2 half, float radius = 0) {
  const Vector2 q = glm::abs(p - c) - half + Vector2(radius);
  return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
  const Vector2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - halfWidth;
}
float Polyline(Vector2 p, const std::vector<Vector2>& pts, float halfWidth) {
  float d = 1e9f;
  for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, Segment(p, pts[i - 1], pts[i], halfWidth));
  return d;
}
// Exact distance to a closed polygon, negative inside (even-odd).
float Polygon(Vector2 p, const std::vector<Vector2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vector2 e = v[j] - v[i], w = p - v[i];
    const Vector2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = (p.y < v[j].y), c3 = (e.x * w.y > e.y * w.x);
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
std::vector<Vector2> Star(Vector2 c, float outer, float inner, float turnDegrees = 0) {
  std::vector<Vector2> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = (90.0f + turnDegrees + 36.0f * static_cast<float>(i)) * engine::kDeg2Rad;
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back(c + Vector2(std::cos(a), std::sin(a)) * r);
  }
  return pts;
}
std::vector<Vector2> Arc(Vector2 c, float r, float fromDegrees, float toDegrees, int steps = 16) {
  std::vector<Vector2> pts;
  for (int i = 0; i <= steps; ++i) {
    const float a = (fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / static_cast<float>(steps)) *
                    engine::kDeg2Rad;
    pts.push_back(c + Vector2(std::cos(a), std::sin(a)) * r);
  }
  return pts;
}

// One region of the atlas, in its own pixels from its lower left, y up like the picture.
class Pen {
 public:
  Pen(engine::Picture& picture, int x, int y, int w, int h) : pic_(picture), x0_(x), y0_(y), w_(w), h_(h) {}
  void Fill(const Sdf& shape, const Paint& paint) {
    uint8_t* px = pic_.MutablePixels();
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        const float d = shape(p);
        if (d >= 0.5f) continue;
        const Color c = paint(p);
        const float a = std::clamp(0.5f - d, 0.0f, 1.0f) * c.a;
        if (a <= 0) continue;
        uint8_t* q =
            px + (static_cast<size_t>(y0_ + y) * static_cast<size_t>(pic_.Width()) + static_cast<size_t>(x0_ + x)) * 4;
        const float da = static_cast<float>(q[3]) / 255.0f;
        const float oa = a + da * (1 - a);
        const float src[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k) {
          const float dc = static_cast<float>(q[k]) / 255.0f;
          const float v = (src[k] * a + dc * da * (1 - a)) / oa;
          q[k] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        }
        q[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
      }
    }
  }
  // Everything after this is clipped to `shape` (a flag's rounded outline).
  void Clip(Sdf shape) { clip_ = std::move(shape); }
  void FillClipped(const Sdf& shape, const Paint& paint) {
    if (!clip_) return Fill(shape, paint);
    Sdf clip = clip_;
    Fill([shape, clip](Vector2 p) { return std::max(shape(p), clip(p)); }, paint);
  }
  float W() const { return static_cast<float>(w_); }
  float H() const { return static_cast<float>(h_); }

 private:
  engine::Picture& pic_;
  int x0_, y0_, w_, h_;
  Sdf clip_;
};

// A soft drop shadow under an icon's main shape, so icons separate from busy backgrounds.
void Shadow(Pen& pen, const Sdf& shape) {
  // Looking the shape up 3 pixels higher moves its picture 3 pixels down, and subtracting 1 grows
  // it by a pixel all round. Call this before filling the main shape, or the shadow darkens it.
  pen.Fill([shape](Vector2 p) { return shape(p + Vector2(0, 3)) - 1.0f; }, Solid(Hex(0x000000, 0.28f)));
}

void DrawCoin(Pen& pen) {
  const Vector2 c(48, 48);
  Shadow(pen, [c](Vector2 p) { return Circle(p, c, 42); });
  pen.Fill([c](Vector2 p) { return Circle(p, c, 42); }, Solid(Hex(0xC27A06)));
  // The face is 4 pixels smaller in radius than the disc beneath, which leaves a darker rim. The
  // gradient's range 10 to 86 is exactly the face's height, 48 - 38 to 48 + 38.
  pen.Fill([c](Vector2 p) { return Circle(p, c, 38); }, Vertical(Hex(0xFFE45C), Hex(0xF5A80C), 10, 86));
  // Taking the absolute distance turns a filled shape into its outline, and the subtraction gives
  // it width: here a ring from radius 28 to 32. The same trick draws the other rings and rims.
  pen.Fill([c](Vector2 p) { return std::abs(Circle(p, c, 30)) - 2.0f; }, Solid(Hex(0xD88A08)));
  const auto star = Star(c, 21, 9);
  // The darker copy of the star sits 1.5 pixels lower, so a thin edge of it shows under the light
  // one and makes it look raised.
  pen.Fill([star](Vector2 p) { return Polygon(p + Vector2(0, 1.5f), star); }, Solid(Hex(0xC27A06)));
  pen.Fill([star](Vector2 p) { return Polygon(p, star); }, Solid(Hex(0xFFF3B0)));
  // The shine that makes it read as metal.
  // clang-format off
  pen.Fill([c](Vector2 p) { return std::max(Ellipse(p, c + Vector2(-14, 20), {10, 5}), Circle(p, c, 36)); },
           Solid(Hex(0xFFFFFF, 0.55f)));
  // clang-format on
}

void DrawKey(Pen& pen) {
  const Vector2 bow(32, 64);
  auto shape = [bow](Vector2 p) {
    // The bow is a ring from radius 8 to 22. The smaller of two distances joins shapes, so the
    // shaft and both teeth merge with it into one outline.
    float d = std::abs(Circle(p, bow, 15)) - 7.0f;
    d = std::min(d, Segment(p, {42, 54}, {80, 16}, 6.5f));
    d = std::min(d, Segment(p, {66, 30}, {76, 40}, 5.5f));
    d = std::min(d, Segment(p, {56, 40}, {63, 47}, 5.5f));
    return d;
  };
  Shadow(pen, shape);
  pen.Fill(shape, Solid(Hex(0xB8730A)));
  // Adding to a distance shrinks the shape: the lighter fill ends 2.5 pixels inside the dark one
  // and leaves it showing as a rim of even width.
  pen.Fill([shape](Vector2 p) { return shape(p) + 2.5f; }, Vertical(Hex(0xFFE066), Hex(0xF0A020), 10, 86));
  // The sum x + y is negative below and to the left of the bow's centre, so the highlight covers
  // just that half of the ring.
  pen.Fill([bow](Vector2 p) { return std::max(std::abs(Circle(p, bow, 15)) - 2.0f, (p - bow).x + (p - bow).y); },
           Solid(Hex(0xFFFFFF, 0.45f)));
}

void DrawHoverboard(Pen& pen) {
  // A corner radius equal to the half height makes the ends semicircular. The board spans y 42 to
  // 62, the same range as its gradient below.
  auto board = [](Vector2 p) { return Box(p, {48, 52}, {40, 10}, 10); };
  pen.Fill([](Vector2 p) { return Ellipse(p, {26, 28}, {14, 6}); }, Solid(Hex(0x40F0FF, 0.55f)));
  pen.Fill([](Vector2 p) { return Ellipse(p, {70, 28}, {14, 6}); }, Solid(Hex(0x40F0FF, 0.55f)));
  pen.Fill([](Vector2 p) { return Ellipse(p, {26, 30}, {7, 3}); }, Solid(Hex(0xE0FFFF)));
  pen.Fill([](Vector2 p) { return Ellipse(p, {70, 30}, {7, 3}); }, Solid(Hex(0xE0FFFF)));
  Shadow(pen, board);
  pen.Fill(board, Vertical(Hex(0xFF5FA8), Hex(0xC2187A), 42, 62));
  pen.Fill([](Vector2 p) { return Box(p, {48, 53}, {30, 2.5f}, 2.5f); }, Solid(Hex(0xFFE45C)));
  pen.Fill([](Vector2 p) { return Box(p, {48, 58.5f}, {34, 1.5f}, 1.5f); }, Solid(Hex(0xFFFFFF, 0.45f)));
}

void DrawSneakers(Pen& pen) {
  const std::vector<Vector2> upper = {{14, 32}, {16, 60}, {30, 66}, {40, 58}, {50, 48}, {72, 42}, {84, 36}, {84, 32}};
  // Subtracting 3 from the polygon grows it and rounds its corners, which softens the
  // straight-sided outline before the sole is joined on.
  auto shoe = [upper](Vector2 p) { return std::min(Polygon(p, upper) - 3.0f, Box(p, {49, 26}, {38, 6}, 6)); };
  // Speed wings behind the heel.
  for (int i = 0; i < 3; ++i) {
    // The streaks lie at y 62, 53 and 44 and get shorter downwards, ending at x 14, 11 and 8. They
    // are painted before the shoe so that it covers their inner ends.
    const float y = 62.0f - 9.0f * static_cast<float>(i);
    // clang-format off
    pen.Fill([y, i](Vector2 p) { return Segment(p, {2, y}, {14.0f - 3.0f * static_cast<float>(i), y}, 2.5f); },
             Solid(Hex(0x9AE8FF)));
    // clang-format on
  }
  Shadow(pen, shoe);
  pen.Fill(shoe, Vertical(Hex(0x46A3FF), Hex(0x1C5FD0), 30, 68));
  pen.Fill([](Vector2 p) { return Box(p, {49, 24}, {38, 5}, 5); }, Solid(Hex(0xF4F7FF)));
  pen.Fill([](Vector2 p) { return Segment(p, {12, 31}, {86, 31}, 1.5f); }, Solid(Hex(0xFF4F5E)));
  for (int i = 0; i < 3; ++i) {
    const float x = 36.0f + 7.0f * static_cast<float>(i);
    // clang-format off
    pen.Fill([x](Vector2 p) { return Segment(p, {x, 58.0f - (x - 36.0f)}, {x + 7, 62.0f - (x - 36.0f)}, 1.8f); },
             Solid(Hex(0xFFFFFF)));
    // clang-format on
  }
}

void DrawMagnet(Pen& pen) {
  const Vector2 c(48, 50);
  auto body = [c](Vector2 p) {
    // The half-plane keeps the lower half of a ring from radius 13 to 37. The legs are 24 wide and
    // centred 25 to each side, so they cover the same 13 to 37 and continue the bend without a
    // step.
    const float arc = std::max(std::abs(Circle(p, c, 25)) - 12.0f, p.y - c.y);
    const float legs = std::min(Box(p, {c.x - 25, c.y + 18}, {12, 18}), Box(p, {c.x + 25, c.y + 18}, {12, 18}));
    return std::min(arc, legs);
  };
  Shadow(pen, body);
  pen.Fill(body, Vertical(Hex(0xFF5A4E), Hex(0xC81E1E), 12, 86));
  // clang-format off
  pen.Fill([c](Vector2 p) { return std::min(Box(p, {c.x - 25, c.y + 30}, {12, 6}), Box(p, {c.x + 25, c.y + 30}, {12, 6})); },
           Solid(Hex(0xE8ECF2)));
  // clang-format on
  pen.Fill([c](Vector2 p) { return std::max(std::abs(Circle(p, c, 30)) - 2.0f, p.y - c.y + 6); },
           Solid(Hex(0xFFFFFF, 0.4f)));
}

void DrawJetpack(Pen& pen) {
  auto flame = [](float x) { return [x](Vector2 p) { return Polygon(p, {{x - 9, 24}, {x, 4}, {x + 9, 24}}) - 1.5f; }; };
  pen.Fill(flame(33), Solid(Hex(0xFF8A1E)));
  pen.Fill(flame(63), Solid(Hex(0xFF8A1E)));
  pen.Fill([](Vector2 p) { return Polygon(p, {{28, 24}, {33, 12}, {38, 24}}); }, Solid(Hex(0xFFE45C)));
  pen.Fill([](Vector2 p) { return Polygon(p, {{58, 24}, {63, 12}, {68, 24}}); }, Solid(Hex(0xFFE45C)));
  auto tanks = [](Vector2 p) {
    return std::min({Box(p, {33, 52}, {13, 26}, 12), Box(p, {63, 52}, {13, 26}, 12), Box(p, {48, 52}, {10, 18}, 3)});
  };
  Shadow(pen, tanks);
  pen.Fill(tanks, Vertical(Hex(0xC7CED8), Hex(0x7C8696), 26, 78));
  // clang-format off
  pen.Fill([](Vector2 p) { return std::min(Box(p, {33, 60}, {13, 4}), Box(p, {63, 60}, {13, 4})); },
           Solid(Hex(0xE53935)));
  pen.Fill([](Vector2 p) { return std::min(Box(p, {33, 26}, {9, 3}, 2), Box(p, {63, 26}, {9, 3}, 2)); },
           Solid(Hex(0x4A5260)));
  pen.Fill([](Vector2 p) { return std::min(Segment(p, {26, 46}, {26, 72}, 2.5f), Segment(p, {56, 46}, {56, 72}, 2.5f)); },
           Solid(Hex(0xFFFFFF, 0.5f)));
  // clang-format on
}

void DrawMultiplier(Pen& pen) {
  const Vector2 c(48, 48);
  Shadow(pen, [c](Vector2 p) { return Circle(p, c, 42); });
  pen.Fill([c](Vector2 p) { return Circle(p, c, 42); }, Vertical(Hex(0xB05CFF), Hex(0x6A1FC8), 6, 90));
  pen.Fill([c](Vector2 p) { return std::abs(Circle(p, c, 37)) - 1.5f; }, Solid(Hex(0xFFFFFF, 0.5f)));
  // The digit is one stroke: 13 points clockwise from 160 to -40 degrees over the top, then a
  // diagonal to the lower left and a base line to the right.
  std::vector<Vector2> two = Arc({36, 57}, 11, 160, -40, 12);
  two.push_back({24, 30});
  two.push_back({48, 30});
  pen.Fill([two](Vector2 p) { return Polyline(p, two, 5.0f); }, Solid(Hex(0xFFFFFF)));
  // clang-format off
  pen.Fill([](Vector2 p) { return std::min(Segment(p, {56, 52}, {74, 30}, 4.5f), Segment(p, {56, 30}, {74, 52}, 4.5f)); },
           Solid(Hex(0xFFE45C)));
  // clang-format on
}

void DrawHoverbike(Pen& pen) {
  pen.Fill([](Vector2 p) { return Ellipse(p, {26, 22}, {15, 5}); }, Solid(Hex(0x40F0FF, 0.6f)));
  pen.Fill([](Vector2 p) { return Ellipse(p, {72, 22}, {15, 5}); }, Solid(Hex(0x40F0FF, 0.6f)));
  const std::vector<Vector2> hull = {{6, 40}, {20, 30}, {80, 30}, {92, 42}, {78, 52}, {60, 56}, {44, 50}, {22, 52}};
  // The upright is joined to the hull before shading, so one gradient from y 28 to 74 runs over
  // both.
  auto body = [hull](Vector2 p) { return std::min(Polygon(p, hull) - 2.0f, Segment(p, {66, 54}, {74, 72}, 3.0f)); };
  Shadow(pen, body);
  pen.Fill(body, Vertical(Hex(0x33D17A), Hex(0x128A4A), 28, 74));
  pen.Fill([](Vector2 p) { return Segment(p, {68, 72}, {82, 74}, 3.0f); }, Solid(Hex(0x30343C)));
  pen.Fill([](Vector2 p) { return Box(p, {32, 54}, {12, 4}, 4); }, Solid(Hex(0x30343C)));
  // clang-format off
  pen.Fill([](Vector2 p) { return std::min(Box(p, {24, 32}, {12, 3}, 3), Box(p, {72, 32}, {12, 3}, 3)); },
           Solid(Hex(0xB8FFFF)));
  // clang-format on
  pen.Fill([](Vector2 p) { return Segment(p, {30, 42}, {76, 42}, 2.0f); }, Solid(Hex(0xFFFFFF, 0.6f)));
}

void DrawMysteryBox(Pen& pen) {
  // The bow's loops reach down to y = 75, below the lid at 78, and so must be filled after the box
  // to overlap its top edge.
  auto box = [](Vector2 p) { return Box(p, {48, 44}, {36, 34}, 8); };
  Shadow(pen, box);
  pen.Fill(box, Vertical(Hex(0x8E5CFF), Hex(0x4B23B0), 10, 78));
  pen.Fill([box](Vector2 p) { return std::max(Box(p, {48, 44}, {36, 7}), box(p)); }, Solid(Hex(0xFFC928)));
  // clang-format off
  pen.Fill([](Vector2 p) { return std::max(Box(p, {48, 44}, {7, 34}), Box(p, {48, 44}, {36, 34}, 8)); },
           Solid(Hex(0xFFC928)));
  // clang-format on
  // The bow on top.
  // clang-format off
  pen.Fill([](Vector2 p) { return std::min(Ellipse(p, {38, 82}, {11, 7}), Ellipse(p, {58, 82}, {11, 7})); },
           Solid(Hex(0xFFB000)));
  // clang-format on
  pen.Fill([](Vector2 p) { return Circle(p, {48, 80}, 5); }, Solid(Hex(0xFFE066)));
  // A question mark on a disc over the ribbon's crossing.
  pen.Fill([](Vector2 p) { return Circle(p, {48, 44}, 18); }, Solid(Hex(0xFFFFFF)));
  // The hook runs clockwise from 170 to -60 degrees and then turns in to (48, 41). The dot at y =
  // 33 stays separate from it, and both fit in the disc, which spans y 26 to 62.
  std::vector<Vector2> hook = Arc({48, 51}, 7, 170, -60, 12);
  hook.push_back({48, 41});
  pen.Fill([hook](Vector2 p) { return Polyline(p, hook, 3.0f); }, Solid(Hex(0x4B23B0)));
  pen.Fill([](Vector2 p) { return Circle(p, {48, 33}, 3.2f); }, Solid(Hex(0x4B23B0)));
}

void DrawAvatarEmpty(Pen& pen) {
  const Vector2 c(48, 48);
  auto disc = [c](Vector2 p) { return Circle(p, c, 44); };
  pen.Fill(disc, Vertical(Hex(0xB8C2CF), Hex(0x8A96A6), 4, 92));
  pen.Fill([c](Vector2 p) { return Circle(p, c + Vector2(0, 12), 16); }, Solid(Hex(0xEEF2F6)));
  // The shoulders are a wide ellipse centred near the lower edge, cut by the disc so they don't
  // spill past its round outline. Their top at y = 38 leaves a gap below the head, which ends at
  // 44.
  pen.Fill([disc](Vector2 p) { return std::max(Ellipse(p, {48, 12}, {30, 26}), disc(p)); }, Solid(Hex(0xEEF2F6)));
  pen.Fill([c](Vector2 p) { return std::abs(Circle(p, c, 44)) - 1.5f; }, Solid(Hex(0x6E7A8A)));
}

// Flags: 96 × 64 with rounded corners and a thin dark outline so white flags stay visible.
void Stripes(Pen& pen, bool horizontal, const std::vector<Color>& colours, const std::vector<float>& weights) {
  float total = 0;
  for (float w : weights) total += w;
  const float len = horizontal ? pen.H() : pen.W();
  float at = 0;
  for (size_t i = 0; i < colours.size(); ++i) {
    // Each stripe runs on to the far edge and the next one is painted over it, so neighbours
    // share no half-covered seam; the outline's clip alone shapes the flag's edge.
    float lo = i == 0 ? -100.0f : at / total * len;
    at += weights[i];
    float hi = len + 100.0f;
    if (horizontal) {  // the first stripe on top
      const float t = lo;
      lo = len - hi;
      hi = len - t;
    }
    pen.FillClipped(
        [=](Vector2 p) {
          const float v = horizontal ? p.y : p.x;
          return std::max(lo - v, v - hi);
        },
        Solid(colours[i]));
  }
}

void FlagUk(Pen& pen) {
  // A constant distance of -10 means deep inside everywhere, so the whole region is filled and the
  // clip alone gives the flag its shape.
  pen.FillClipped([](Vector2) { return -10.0f; }, Solid(Hex(0x012169)));
  const float w = 96, h = 64;
  auto diagonals = [w, h](float half) {
    return [=](Vector2 p) { return std::min(Segment(p, {0, 0}, {w, h}, half), Segment(p, {0, h}, {w, 0}, half)); };
  };
  pen.FillClipped(diagonals(7), Solid(Hex(0xFFFFFF)));
  pen.FillClipped(diagonals(2.5f), Solid(Hex(0xC8102E)));
  // clang-format off
  pen.FillClipped([](Vector2 p) { return std::min(Box(p, {48, 32}, {60, 10}), Box(p, {48, 32}, {10, 40})); },
                  Solid(Hex(0xFFFFFF)));
  pen.FillClipped([](Vector2 p) { return std::min(Box(p, {48, 32}, {60, 6}), Box(p, {48, 32}, {6, 40})); },
                  Solid(Hex(0xC8102E)));
  // clang-format on
}

void FlagPortugal(Pen& pen) {
  // The two halves meet at a whole coordinate: the pixel centre at 37.5 is fully in the first and
  // the one at 38.5 fully in the second, so no blended seam appears between them.
  pen.FillClipped([](Vector2 p) { return p.x - 38; }, Solid(Hex(0x046A38)));
  pen.FillClipped([](Vector2 p) { return 38 - p.x; }, Solid(Hex(0xDA291C)));
  pen.Fill([](Vector2 p) { return std::abs(Circle(p, {38, 32}, 14)) - 3.0f; }, Solid(Hex(0xFFE900)));
  pen.Fill([](Vector2 p) { return Box(p, {38, 31}, {7, 9}, 3); }, Solid(Hex(0xFFFFFF)));
  pen.Fill([](Vector2 p) { return Box(p, {38, 31}, {4.5f, 6.5f}, 2); }, Solid(Hex(0xDA291C)));
}

void FlagSaudi(Pen& pen) {
  pen.FillClipped([](Vector2) { return -10.0f; }, Solid(Hex(0x006C35)));
  // A flowing stroke standing in for the inscription, and the sword beneath it.
  std::vector<Vector2> wave;
  for (int i = 0; i <= 24; ++i) {
    const float x = 22 + 52.0f * static_cast<float>(i) / 24.0f;
    wave.push_back({x, 40 + 5.0f * std::sin((x - 22) * 0.3f)});
  }
  pen.Fill([wave](Vector2 p) { return Polyline(p, wave, 2.0f); }, Solid(Hex(0xFFFFFF)));
  pen.Fill(
      [](Vector2 p) {
        return std::min({Segment(p, {30, 46}, {30, 52}, 2.0f), Segment(p, {48, 46}, {48, 54}, 2.0f),
                         Segment(p, {64, 45}, {64, 51}, 2.0f)});
      },
      Solid(Hex(0xFFFFFF)));
  pen.Fill(
      [](Vector2 p) {
        return std::min({Polygon(p, {{24, 22}, {70, 20}, {70, 24}, {24, 24}}), Segment(p, {70, 17}, {70, 27}, 1.8f),
                         Segment(p, {70, 22}, {78, 22}, 2.2f)});
      },
      Solid(Hex(0xFFFFFF)));
}

void FlagKorea(Pen& pen) {
  pen.FillClipped([](Vector2) { return -10.0f; }, Solid(Hex(0xFFFFFF)));
  const Vector2 c(48, 32);
  const float r = 14;
  // Red above, blue below, with the two small circles that make the S-shaped divide.
  pen.Fill([c, r](Vector2 p) { return Circle(p, c, r); }, Solid(Hex(0x0047A0)));
  pen.Fill(
      [c, r](Vector2 p) {
        const float top = std::max(Circle(p, c, r), c.y - p.y);
        const float left = Circle(p, c - Vector2(r / 2, 0), r / 2);
        const float right = Circle(p, c + Vector2(r / 2, 0), r / 2);
        return std::max(std::min(top, left), -right);
      },
      Solid(Hex(0xCD2E3A)));
  auto trigram = [](Vector2 centre, Vector2 dir) {
    const Vector2 n(-dir.y, dir.x);
    return [=](Vector2 p) {
      float d = 1e9f;
      for (int i = -1; i <= 1; ++i) {
        const Vector2 m = centre + dir * (4.5f * static_cast<float>(i));
        d = std::min(d, Segment(p, m - n * 7.0f, m + n * 7.0f, 1.4f));
      }
      return d;
    };
  };
  const Vector2 d1 = glm::normalize(Vector2(3, 2)), d2 = glm::normalize(Vector2(-3, 2));
  pen.Fill(trigram(c + d1 * 26.0f, d1), Solid(Hex(0x000000)));
  pen.Fill(trigram(c - d1 * 26.0f, d1), Solid(Hex(0x000000)));
  pen.Fill(trigram(c + d2 * 26.0f, d2), Solid(Hex(0x000000)));
  pen.Fill(trigram(c - d2 * 26.0f, d2), Solid(Hex(0x000000)));
}

void FlagStars(Pen& pen, bool china) {
  pen.FillClipped([](Vector2) { return -10.0f; }, Solid(Hex(0xDA251D)));
  const Color gold = Hex(0xFFDE00);
  // Both variants share the red ground and the gold; without the flag set, one large centred star
  // finishes the drawing.
  if (!china) {
    const auto star = Star({48, 32}, 19, 7.5f);
    pen.Fill([star](Vector2 p) { return Polygon(p, star); }, Solid(gold));
    return;
  }
  const auto big = Star({18, 46}, 11, 4.3f);
  pen.Fill([big](Vector2 p) { return Polygon(p, big); }, Solid(gold));
  const Vector2 small[] = {{34, 58}, {40, 51}, {40, 42}, {34, 35}};
  for (const Vector2& s : small) {
    const Vector2 to = Vector2(18, 46) - s;
    // Turns each small star so that one tip points at the big one. An unturned star already points
    // to 90 degrees, hence the subtraction: from (34, 35) the big star lies at about 145.5
    // degrees, so the turn is 55.5.
    const float turn = std::atan2(to.y, to.x) * engine::kRad2Deg - 90.0f;
    const auto st = Star(s, 4, 1.6f, turn);
    pen.Fill([st](Vector2 p) { return Polygon(p, st); }, Solid(gold));
  }
}

void DrawFlag(Pen& pen, int language) {
  // The outline stays one pixel inside the region on each side, which leaves room for its soft
  // edge and for the outer half of the dark line drawn along it.
  auto outline = [](Vector2 p) { return Box(p, {48, 32}, {47, 31}, 7); };
  pen.Clip(outline);
  const Color white = Hex(0xFFFFFF);
  // The number is the index of the sprite in the atlas's flags, so the order of these cases must
  // match the order in which callers count languages. Any number without a case gets the
  // single-star flag.
  switch (language) {
    case 0: FlagUk(pen); break;
    case 1: Stripes(pen, true, {white, Hex(0x0039A6), Hex(0xD52B1E)}, {1, 1, 1}); break;
    case 2: Stripes(pen, false, {Hex(0x002395), white, Hex(0xED2939)}, {1, 1, 1}); break;
    case 3: Stripes(pen, true, {Hex(0x1A1A1A), Hex(0xDD0000), Hex(0xFFCE00)}, {1, 1, 1}); break;
    case 4: Stripes(pen, true, {Hex(0xC60B1E), Hex(0xFFC400), Hex(0xC60B1E)}, {1, 2, 1}); break;
    case 5: FlagPortugal(pen); break;
    case 6: FlagSaudi(pen); break;
    case 7:
      pen.FillClipped([](Vector2) { return -10.0f; }, Solid(white));
      pen.Fill([](Vector2 p) { return Circle(p, {48, 32}, 17); }, Solid(Hex(0xBC002D)));
      break;
    case 8: FlagKorea(pen); break;
    case 9: FlagStars(pen, true); break;
    default: FlagStars(pen, false); break;
  }
  // Uses Fill and not FillClipped because the line straddles the outline; the clip would cut away
  // its outer half.
  pen.Fill([outline](Vector2 p) { return std::abs(outline(p)) - 0.6f; }, Solid(Hex(0x000000, 0.35f)));
  // clang-format off
  pen.Fill([outline](Vector2 p) { return std::max(Box(p, {48, 52}, {40, 6}, 6), outline(p) + 3); },
           Solid(Hex(0xFFFFFF, 0.07f)));
  // clang-format on
}

// The controls. Each is drawn white over a faint dark rim so it reads on a pale button too.
void DrawPause(Pen& pen) {
  auto bars = [](Vector2 p) { return std::min(Box(p, {33, 48}, {10, 32}, 5), Box(p, {63, 48}, {10, 32}, 5)); };
  Shadow(pen, bars);
  pen.Fill(bars, Solid(Hex(0xFFFFFF)));
}

void DrawPlay(Pen& pen) {
  const std::vector<Vector2> tri = {{30, 16}, {30, 80}, {82, 48}};
  // Growing the triangle by 4 pixels rounds its corners, so the points listed above lie 4 pixels
  // inside the final edge.
  auto shape = [tri](Vector2 p) { return Polygon(p, tri) - 4.0f; };
  Shadow(pen, shape);
  pen.Fill(shape, Solid(Hex(0xFFFFFF)));
}

void DrawHome(Pen& pen) {
  auto house = [](Vector2 p) {
    const float roof = Polygon(p, {{10, 50}, {48, 84}, {86, 50}}) - 3.0f;
    const float body = Box(p, {48, 34}, {26, 24}, 3);
    const float door = Box(p, {48, 22}, {7, 13}, 2);
    // The larger of a shape and the negative of another cuts the second out, so the button shows
    // through the door. The door reaches y = 9, one pixel below the wall, which leaves the gap
    // open at the bottom.
    return std::max(std::min(roof, body), -door);
  };
  Shadow(pen, house);
  pen.Fill(house, Solid(Hex(0xFFFFFF)));
}

void DrawGear(Pen& pen) {
  const Vector2 c(48, 48);
  auto gear = [c](Vector2 p) {
    float d = Circle(p, c, 28);
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * 45.0f * engine::kDeg2Rad;
      const Vector2 dir(std::cos(a), std::sin(a));
      // Teeth start at radius 26, inside the hub of 28, so that they join it, and their round caps
      // reach 38 + 7 = 45. The hole is cut from the finished union afterwards.
      d = std::min(d, Segment(p, c + dir * 26.0f, c + dir * 38.0f, 7.0f));
    }
    return std::max(d, -Circle(p, c, 12));
  };
  Shadow(pen, gear);
  pen.Fill(gear, Solid(Hex(0xFFFFFF)));
}

void DrawRing(Pen& pen) {
  const Vector2 c(48, 48);
  pen.Fill([c](Vector2 p) { return std::abs(Circle(p, c, 39)) - 8.0f; }, Solid(Hex(0xFFFFFF)));
}

void DrawGlow(Pen& pen) {
  const Vector2 c(48, 48);
  pen.Fill([c](Vector2 p) { return Circle(p, c, 47); },
           [c](Vector2 p) {
             const float t = std::clamp(1.0f - glm::length(p - c) / 47.0f, 0.0f, 1.0f);
             return Color{1, 1, 1, t * t};
           });
}

void DrawVideo(Pen& pen) {
  auto camera = [](Vector2 p) {
    const float body = Box(p, {38, 48}, {28, 22}, 7);
    // The triangle's tip at x = 62 lies inside the body, which ends at 66, so the two parts join
    // and the lens widens to the right.
    const float lens = Polygon(p, {{62, 48}, {88, 70}, {88, 26}}) - 2.0f;
    return std::min(body, lens);
  };
  Shadow(pen, camera);
  pen.Fill(camera, Solid(Hex(0xFFFFFF)));
  pen.Fill([](Vector2 p) { return Circle(p, {24, 60}, 5); }, Solid(Hex(0xFF4F5E)));
}

void DrawArrowUp(Pen& pen) {
  const std::vector<Vector2> arrow = {{48, 90}, {86, 50}, {62, 50}, {62, 8}, {34, 8}, {34, 50}, {10, 50}};
  auto shape = [arrow](Vector2 p) { return Polygon(p, arrow); };
  Shadow(pen, shape);
  // The dark layer is grown by 1 and the bright one shrunk by 3, which leaves a rim 4 pixels wide
  // around the arrow.
  pen.Fill([shape](Vector2 p) { return shape(p) - 1.0f; }, Solid(Hex(0x8A4B00)));
  pen.Fill([shape](Vector2 p) { return shape(p) + 3.0f; }, Vertical(Hex(0xFFF07A), Hex(0xFFA51E), 8, 90));
}

void DrawTrophy(Pen& pen) {
  auto cup = [](Vector2 p) {
    // The circle would reach y = 90; cutting it at 86 gives the cup a flat mouth. The handles are
    // rings centred on the bowl's sides, so their inner halves vanish into it.
    const float bowl = std::max(Circle(p, {48, 62}, 28), p.y - 86);
    const float handles = std::min(std::abs(Circle(p, {20, 66}, 10)) - 3.5f, std::abs(Circle(p, {76, 66}, 10)) - 3.5f);
    const float stem = Box(p, {48, 30}, {6, 10});
    const float base = Box(p, {48, 14}, {22, 7}, 3);
    return std::min({bowl, handles, stem, base});
  };
  Shadow(pen, cup);
  pen.Fill(cup, Solid(Hex(0xB8730A)));
  pen.Fill([cup](Vector2 p) { return cup(p) + 2.5f; }, Vertical(Hex(0xFFE45C), Hex(0xF0A020), 8, 86));
  const auto star = Star({48, 66}, 12, 5);
  pen.Fill([star](Vector2 p) { return Polygon(p, star); }, Solid(Hex(0xFFF3B0)));
}

// The mission items, each in the colours of its model on the track.
void DrawMissionStar(Pen& pen) {
  const auto star = Star({48, 46}, 42, 18);
  auto shape = [star](Vector2 p) { return Polygon(p, star) - 2.0f; };
  Shadow(pen, shape);
  pen.Fill(shape, Solid(Hex(0xD9780A)));
  pen.Fill([shape](Vector2 p) { return shape(p) + 3.5f; }, Vertical(Hex(0xFFE45C), Hex(0xF5A80C), 8, 90));
  const auto inner = Star({48, 46}, 22, 9.5f);
  pen.Fill([inner](Vector2 p) { return Polygon(p, inner); }, Solid(Hex(0xFFF3B0)));
  pen.Fill(
      [shape](Vector2 p) {
        return std::max(shape(p) + 3.5f, Ellipse(p, {36, 62}, {9, 5}));
      },
      Solid(Hex(0xFFFFFF, 0.55f)));
}

void DrawMissionGem(Pen& pen) {
  // Outline: the flat table, the girdle's corners, the point below.
  const std::vector<Vector2> outline = {{30, 80}, {66, 80}, {88, 58}, {48, 8}, {8, 58}};
  auto shape = [outline](Vector2 p) { return Polygon(p, outline) - 1.5f; };
  Shadow(pen, shape);
  pen.Fill(shape, Solid(Hex(0x0B3D9E)));
  const Color light = Hex(0x5BD2FF), deep = Hex(0x1E6BF0), pale = Hex(0xC6F1FF);
  auto facet = [&](std::vector<Vector2> f, Color c) {
    pen.Fill([f](Vector2 p) { return Polygon(p, f) + 1.0f; }, Solid(c));
  };
  facet({{30, 80}, {66, 80}, {58, 58}, {38, 58}}, pale);
  facet({{30, 80}, {38, 58}, {8, 58}}, light);
  facet({{66, 80}, {88, 58}, {58, 58}}, deep);
  facet({{8, 58}, {38, 58}, {48, 8}}, deep);
  facet({{38, 58}, {58, 58}, {48, 8}}, light);
  facet({{58, 58}, {88, 58}, {48, 8}}, Hex(0x1550C8));
  pen.Fill([](Vector2 p) { return Circle(p, {70, 70}, 3.5f); }, Solid(Hex(0xFFFFFF, 0.9f)));
}

void DrawMissionSoda(Pen& pen) {
  auto can = [](Vector2 p) { return Box(p, {48, 46}, {24, 38}, 7); };
  // The straw first, so the can stands in front of it.
  pen.Fill([](Vector2 p) { return Segment(p, {44, 80}, {36, 94}, 3.5f); }, Solid(Hex(0xFF8CC0)));
  Shadow(pen, can);
  pen.Fill(can, Solid(Hex(0x9E0A12)));
  // clang-format off
  pen.Fill([can](Vector2 p) { return can(p) + 2.5f; },
           [](Vector2 p) { return p.x < 40 ? Hex(0xFF4A4A) : Hex(0xE51A22); });
  // clang-format on
  pen.Fill([can](Vector2 p) { return std::max(Box(p, {48, 46}, {30, 9}), can(p) + 2.5f); }, Solid(Hex(0xFFFFFF)));
  pen.Fill([can](Vector2 p) { return std::max(Box(p, {48, 46}, {30, 2.5f}), can(p) + 2.5f); }, Solid(Hex(0xFFC928)));
  pen.Fill([](Vector2 p) { return Box(p, {48, 82}, {20, 4}, 3); }, Solid(Hex(0xC8CDD6)));
  pen.Fill([](Vector2 p) { return Box(p, {48, 10}, {19, 3}, 3); }, Solid(Hex(0xC8CDD6)));
  pen.Fill([](Vector2 p) { return Segment(p, {34, 24}, {34, 70}, 2.0f); }, Solid(Hex(0xFFFFFF, 0.45f)));
}

void DrawMissionCap(Pen& pen) {
  auto dome = [](Vector2 p) { return std::max(Circle(p, {44, 36}, 34), 36 - p.y); };
  // The peak reaches out to the right under the dome.
  auto cap = [dome](Vector2 p) { return std::min(dome(p), Ellipse(p, {64, 34}, {30, 7})); };
  Shadow(pen, cap);
  pen.Fill([](Vector2 p) { return Ellipse(p, {64, 34}, {30, 7}); }, Solid(Hex(0x0E7A34)));
  pen.Fill([](Vector2 p) { return Ellipse(p, {64, 35.5f}, {28, 4.5f}); }, Solid(Hex(0x22B04E)));
  pen.Fill(dome, Vertical(Hex(0x4CE07A), Hex(0x1C9C48), 36, 70));
  // The seams of the panels and the white band round the base.
  pen.Fill([dome](Vector2 p) { return std::max(Segment(p, {44, 70}, {44, 36}, 1.5f), dome(p)); }, Solid(Hex(0x0E7A34)));
  pen.Fill([dome](Vector2 p) { return std::max(Segment(p, {44, 70}, {24, 36}, 1.5f), dome(p)); }, Solid(Hex(0x0E7A34)));
  pen.Fill([](Vector2 p) { return Box(p, {44, 38.5f}, {34, 3}, 1.5f); }, Solid(Hex(0xF4F7FF)));
  pen.Fill([](Vector2 p) { return Circle(p, {44, 71}, 4); }, Solid(Hex(0xF4F7FF)));
  pen.Fill([dome](Vector2 p) { return std::max(Ellipse(p, {32, 58}, {8, 5}), dome(p)); }, Solid(Hex(0xFFFFFF, 0.45f)));
}

void DrawMissionHeadphones(Pen& pen) {
  auto band = [](Vector2 p) { return std::max(std::abs(Circle(p, {48, 44}, 32)) - 6.0f, 40 - p.y); };
  auto cups = [](Vector2 p) { return std::min(Box(p, {18, 34}, {12, 18}, 8), Box(p, {78, 34}, {12, 18}, 8)); };
  auto shape = [band, cups](Vector2 p) { return std::min(band(p), cups(p)); };
  Shadow(pen, shape);
  pen.Fill(band, Vertical(Hex(0xB07CFF), Hex(0x6A2FD8), 40, 82));
  pen.Fill(
      [](Vector2 p) {
        return std::max(std::abs(Circle(p, {48, 44}, 32)) - 6.0f, 68 - p.y);
      },
      Solid(Hex(0x2A2440)));
  pen.Fill(cups, Vertical(Hex(0xA66CFF), Hex(0x5B22C4), 16, 52));
  pen.Fill(
      [](Vector2 p) {
        return std::min(Box(p, {24, 34}, {5, 14}, 4), Box(p, {72, 34}, {5, 14}, 4));
      },
      Solid(Hex(0x2A2440)));
  pen.Fill(
      [](Vector2 p) {
        return std::min(Circle(p, {14, 36}, 5), Circle(p, {82, 36}, 5));
      },
      Solid(Hex(0xFFFFFF, 0.85f)));
}

IconAtlas Build() {
  IconAtlas atlas;
  atlas.picture = engine::Picture::Create(IconAtlas::kSize, IconAtlas::kSize);
  atlas.picture->Fill({0, 0, 0, 0});
  engine::Picture& pic = *atlas.picture;
  int next = 0;
  auto place = [&](int w, int h, const std::function<void(Pen&)>& draw) {
    const int cell = next++;
    const int x = kMargin + (cell % kColumns) * kCell, y = IconAtlas::kSize - kMargin - (cell / kColumns + 1) * kCell;
    Pen pen(pic, x, y, w, h);
    draw(pen);
    return engine::Sprite::Create(
        atlas.picture, {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)},
        {0.5f, 0.5f});
  };
  const int s = IconAtlas::kIcon;
  atlas.coin = place(s, s, DrawCoin);
  atlas.key = place(s, s, DrawKey);
  const std::function<void(Pen&)> powerUps[] = {DrawHoverboard, DrawSneakers,   DrawMagnet,
                                                DrawJetpack,    DrawMultiplier, DrawHoverbike};
  for (size_t i = 0; i < atlas.powerUps.size(); ++i) atlas.powerUps[i] = place(s, s, powerUps[i]);
  atlas.mysteryBox = place(s, s, DrawMysteryBox);
  atlas.avatarEmpty = place(s, s, DrawAvatarEmpty);
  for (size_t i = 0; i < atlas.flags.size(); ++i) {
    atlas.flags[i] = place(s, kFlagHeight, [i](Pen& pen) { DrawFlag(pen, static_cast<int>(i)); });
  }
  // The disc is drawn on its own cell; its quarters meet at the centre pixel line.
  const int cell = next;
  const int dx = kMargin + (cell % kColumns) * kCell, dy = IconAtlas::kSize - kMargin - (cell / kColumns + 1) * kCell;
  constexpr int kDisc = 64;
  atlas.disc = place(kDisc, kDisc, [](Pen& pen) {
    pen.Fill([](Vector2 p) { return Circle(p, {32, 32}, 32); }, Solid(Hex(0xFFFFFF)));
  });
  const float fx = static_cast<float>(dx), fy = static_cast<float>(dy), half = kDisc / 2.0f;
  const engine::PixelRect quarters[] = {{fx, fy, half, half},
                                        {fx + half, fy, half, half},
                                        {fx, fy + half, half, half},
                                        {fx + half, fy + half, half, half}};
  for (size_t i = 0; i < 4; ++i)
    atlas.discQuarters[i] = engine::Sprite::Create(atlas.picture, quarters[i], {0.5f, 0.5f});

  atlas.controls = engine::Picture::Create(IconAtlas::kControls, IconAtlas::kControls);
  atlas.controls->Fill({0, 0, 0, 0});
  int nextControl = 0;
  auto control = [&](const std::function<void(Pen&)>& draw) {
    const int c = nextControl++;
    const int x = kMargin + (c % kColumns) * kCell, y = IconAtlas::kControls - kMargin - (c / kColumns + 1) * kCell;
    Pen pen(*atlas.controls, x, y, s, s);
    draw(pen);
    return engine::Sprite::Create(
        atlas.controls, {static_cast<float>(x), static_cast<float>(y), static_cast<float>(s), static_cast<float>(s)},
        {0.5f, 0.5f});
  };
  atlas.pause = control(DrawPause);
  atlas.play = control(DrawPlay);
  atlas.home = control(DrawHome);
  atlas.gear = control(DrawGear);
  atlas.ring = control(DrawRing);
  atlas.glow = control(DrawGlow);
  atlas.video = control(DrawVideo);
  atlas.arrowUp = control(DrawArrowUp);
  atlas.trophy = control(DrawTrophy);

  constexpr int kRowHeight = kCell + 2 * kMargin;
  atlas.missions = engine::Picture::Create(IconAtlas::kSize, kRowHeight);
  atlas.missions->Fill({0, 0, 0, 0});
  const std::function<void(Pen&)> missionItems[] = {DrawMissionStar, DrawMissionGem, DrawMissionSoda, DrawMissionCap,
                                                    DrawMissionHeadphones};
  for (int i = 0; i < IconAtlas::kMissionItems; ++i) {
    const int x = kMargin + i * kCell, y = kMargin;
    Pen pen(*atlas.missions, x, y, s, s);
    missionItems[i](pen);
    atlas.missionItems[static_cast<size_t>(i)] = engine::Sprite::Create(
        atlas.missions, {static_cast<float>(x), static_cast<float>(y), static_cast<float>(s), static_cast<float>(s)},
        {0.5f, 0.5f});
  }
  return atlas;
}

}  // namespace

// The atlas is built on the first call, and later calls return the same object. The reference is
// not const, so a change made through it is seen by every other caller.
IconAtlas& Icons() {
  static IconAtlas atlas = Build();
  return atlas;
}

}  // namespace content
