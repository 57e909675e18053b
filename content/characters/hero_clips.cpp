// Hero and chaser clips. Each clip is written as a function of its normalised time u in [0, 1]
// that returns a pose; the author samples it about 30 times per second of screen time and keys
// every bone, so a clip never inherits a stray bone from the one before it (the clip player
// does not blend). Lengths are keyed for the speed the game plays each field at (see
// HeroClipFields), so "a lane change takes 0.2 s" means 0.2 s on screen.
#include "content/characters/hero_clips.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace content {

namespace {

// The hero plays every clip at its base speed (3.0) times a factor per kind of action; run
// clips are capped at 1.75 and the menu clips play at 1.
constexpr float kRun = 1.75f, kSide = 2.25f, kJump = 5.25f, kJumpPower = 6.0f, kAction = 3.0f, kMenu = 1.0f;

}  // namespace

const std::vector<HeroClipField>& HeroClipFields() {
  static const std::vector<HeroClipField> fields = {
      {"aniIdleMenu", "idleMenu", false, kMenu, true},
      {"aniRunNormal", "runNormal", false, kRun, true},
      {"aniRunMagnet", "runMagnet", false, kRun, true},
      {"aniRunSkis", "runSkis", false, kRun, true},
      {"aniRunSkisMagnet", "runSkisMagnet", false, kRun, true},
      {"aniRunRocket", "runRocket", false, kRun, true},
      {"aniRunRocketMagnet", "runRocketMagnet", false, kRun, true},
      {"aniRunCable", "runCable", false, kRun, true},
      {"aniRunCableMagnet", "runCableMagnet", false, kRun, true},
      {"aniRunJumper", "runJumper", false, kAction, false},
      {"aniRunBonus", "runBonus", false, kAction, false},
      {"aniJumpNormal", "jumpNormal", true, kJump, false},
      {"aniJumpPower", "jumpPower", true, kJumpPower, true},
      {"aniJumpMagnet", "jumpMagnet", true, kJump, false},
      {"aniJumpMagnetPower", "jumpMagnetPower", true, kJumpPower, true},
      {"aniJumpSkis", "jumpSkis", true, kJump, false},
      {"aniJumpSkisPower", "jumpSkisPower", true, kJump, false},
      {"aniJumpSkisMagnet", "jumpSkisMagnet", true, kJump, false},
      {"aniJumpSkisMagnetPower", "jumpSkisMagnetPower", true, kJump, false},
      {"aniFallNormal", "fallNormal", false, kAction, false},
      {"aniFallMagnet", "fallMagnet", false, kAction, false},
      {"aniFallSkis", "fallSkis", false, kAction, false},
      {"aniFallSkisMagnet", "fallSkisMagnet", false, kAction, false},
      {"aniFallRocket", "fallRocket", false, kAction, false},
      {"aniFallCable", "fallCable", false, kAction, false},
      {"aniFallJumper", "fallJumper", false, kAction, false},
      {"aniLeftNormal", "moveNormalLeft", false, kSide, false},
      {"aniLeftMagnet", "moveMagnetLeft", false, kSide, false},
      {"aniLeftSkis", "moveSkisLeft", false, kSide, false},
      {"aniLeftSkisMagnet", "moveSkisMagnetLeft", false, kSide, false},
      {"aniLeftRocket", "moveRocketLeft", false, kSide, false},
      {"aniLeftRocketMagnet", "moveRocketMagnetLeft", false, kSide, false},
      {"aniLeftCable", "moveCableLeft", true, kSide, false},
      {"aniLeftCableMagnet", "moveCableMagnetLeft", true, kSide, false},
      {"aniRightNormal", "moveNormalRight", false, kSide, false},
      {"aniRightMagnet", "moveMagnetRight", false, kSide, false},
      {"aniRightSkis", "moveSkisRight", false, kSide, false},
      {"aniRightSkisMagnet", "moveSkisMagnetRight", false, kSide, false},
      {"aniRightRocket", "moveRocketRight", false, kSide, false},
      {"aniRightRocketMagnet", "moveRocketMagnetRight", false, kSide, false},
      {"aniRightCable", "moveCableRight", true, kSide, false},
      {"aniRightCableMagnet", "moveCableMagnetRight", true, kSide, false},
      {"aniDownNormal", "downNormal", true, kAction, false},
      {"aniDownMagnet", "downMagnet", true, kAction, false},
      {"aniDownSkis", "downSkis", true, kAction, false},
      {"aniDownSkisMagnet", "downSkisMagnet", true, kAction, false},
      {"aniCallSkis", "callSkis", false, kAction, false},
      {"aniMoveUp", "balloonUp", false, kAction, false},
      {"aniMoveDown", "balloonDown", false, kAction, false},
      {"aniDriver", "balloonDriver", false, kRun, true},
      {"aniSideLeft", "seeSideLeft", false, kAction, false},
      {"aniSideRight", "seeSideRight", false, kAction, false},
      {"aniLeftSkisWall", "wallLeftSkis", false, kAction, false},
      {"aniRightSkisWall", "wallRightSkis", false, kAction, false},
      {"aniLeftSkisWallMagnet", "wallLeftSkisMagnet", false, kAction, false},
      {"aniRightSkisWallMagnet", "wallRightSkisMagnet", false, kAction, false},
      {"aniDieFront", "dieFront", false, kAction, false},
      {"aniDieBack", "dieBack", false, kAction, false},
      {"aniDieBackScene", "dieBackScene", false, kAction, false},
      {"aniDieCatch", "dieCatch", false, kAction, false},
      {"aniActionMenu", "actionMenu", false, kMenu, true},
      {"aniOhNoMenu", "ohNoMenu", false, kMenu, false},
  };
  return fields;
}

const HeroClipField* FindHeroClipField(std::string_view field) {
  for (const HeroClipField& f : HeroClipFields()) {
    if (f.field == field) return &f;
  }
  return nullptr;
}

const std::vector<ChaserClipField>& ChaserClipFields() {
  // The chaser plays everything at its base speed 0.75 (the run's cap of 1.75 never bites).
  static const std::vector<ChaserClipField> fields = {
      {"aniRun", "policeRun", 0.75f, true},        {"aniJump", "policeJump", 0.75f, false},
      {"aniFall", "policeFall", 0.75f, false},     {"aniStan", "policeStan", 0.75f, false},
      {"aniAttack", "policeAttack", 0.75f, false}, {"aniIdleStart", "policeIdleStart", 0.75f, true},
  };
  return fields;
}

void ClipSet::Add(std::string_view field, engine::ClipRef clip) {
  for (auto& [name, list] : fields_) {
    if (name == field) {
      list.push_back(std::move(clip));
      return;
    }
  }
  fields_.emplace_back(std::string(field), std::vector<engine::ClipRef>{std::move(clip)});
}

const std::vector<engine::ClipRef>& ClipSet::Get(std::string_view field) const {
  static const std::vector<engine::ClipRef> kNone;
  for (const auto& [name, list] : fields_) {
    if (name == field) return list;
  }
  return kNone;
}

engine::ClipRef ClipSet::First(std::string_view field) const {
  const auto& list = Get(field);
  return list.empty() ? nullptr : list.front();
}

std::vector<engine::ClipRef> ClipSet::All() const {
  std::vector<engine::ClipRef> out;
  for (const auto& [name, list] : fields_) {
    for (const auto& clip : list) {
      if (std::find(out.begin(), out.end(), clip) == out.end()) out.push_back(clip);
    }
  }
  return out;
}

namespace clips {
namespace {

using engine::Vector3;
using rig::BodyLayout;
using rig::Placed;
using rig::Pose;
using namespace rig;  // bone names

constexpr float kPi = 3.14159265f;
constexpr float kTau = 2.0f * kPi;

using PoseFn = std::function<Pose(float u)>;

float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
float Pos(float v) { return std::max(0.0f, v); }

Vector3& R(Pose& p, int bone) { return p.rot[static_cast<size_t>(bone)]; }

Pose Lerp(const Pose& a, const Pose& b, float t) {
  Pose p = a;
  for (size_t i = 0; i < p.rot.size(); ++i) p.rot[i] = a.rot[i] + (b.rot[i] - a.rot[i]) * t;
  p.ground = a.ground + (b.ground - a.ground) * t;
  p.lift = a.lift + (b.lift - a.lift) * t;
  p.shift = a.shift + (b.shift - a.shift) * t;
  p.boardPos = a.boardPos + (b.boardPos - a.boardPos) * t;
  p.boardRot = a.boardRot + (b.boardRot - a.boardRot) * t;
  p.pivotUp = a.pivotUp + (b.pivotUp - a.pivotUp) * t;
  p.pivotRot = a.pivotRot + (b.pivotRot - a.pivotRot) * t;
  p.grounded = a.grounded && b.grounded;
  p.boardFree = a.boardFree && b.boardFree;
  return p;
}

// Blends two poses when they do not agree on how they stand (one on the ground, one in the
// air; a board held, then under the feet): hips and board move in a straight line between
// where each pose puts them.
Pose Blend(const BodyLayout& body, const Pose& a, const Pose& b, float t) {
  Pose p = Lerp(a, b, t);
  const bool mixedStand = a.grounded != b.grounded;
  const bool mixedBoard = a.boardFree != b.boardFree;
  if (!mixedStand && !mixedBoard) return p;
  const Placed pa = Place(body, a), pb = Place(body, b);
  if (mixedStand) {
    const Vector3 target = pa.hips + (pb.hips - pa.hips) * t;
    p.grounded = false;
    p.ground = 0;
    p.lift = 0;
    p.shift = {0, 0, 0};
    p.shift = target - Place(body, p).hips;
  }
  if (mixedBoard) {
    p.boardFree = true;
    p.boardPos = pa.board + (pb.board - pa.board) * t;
  }
  return p;
}

struct Key {
  float u;
  Pose pose;
};

// Eased from key to key.
PoseFn Seq(const BodyLayout& body, std::vector<Key> keys) {
  return [&body, keys = std::move(keys)](float u) {
    if (u <= keys.front().u) return keys.front().pose;
    for (size_t i = 1; i < keys.size(); ++i) {
      if (u <= keys[i].u) {
        const float span = keys[i].u - keys[i - 1].u;
        const float t = span <= 0 ? 1.0f : Smooth((u - keys[i - 1].u) / span);
        return Blend(body, keys[i - 1].pose, keys[i].pose, t);
      }
    }
    return keys.back().pose;
  };
}

// Mirror image across the figure's centre plane: left for right.
Pose Mirror(const Pose& in) {
  Pose p = in;
  auto flip = [](const Vector3& e) { return Vector3(e.x, -e.y, -e.z); };
  for (int b = 0; b < kTurnedBones; ++b) R(p, b) = flip(in.rot[static_cast<size_t>(b)]);
  const std::pair<int, int> pairs[] = {{kShoulderL, kShoulderR}, {kUpperArmL, kUpperArmR}, {kLowerArmL, kLowerArmR},
                                       {kHandL, kHandR},         {kUpperLegL, kUpperLegR}, {kLowerLegL, kLowerLegR},
                                       {kFootL, kFootR}};
  for (auto [l, r] : pairs) std::swap(R(p, l), R(p, r));
  p.shift.x = -in.shift.x;
  p.boardPos.x = -in.boardPos.x;
  p.boardRot = flip(in.boardRot);
  p.pivotRot = flip(in.pivotRot);
  return p;
}
PoseFn Mirrored(PoseFn fn) {
  return [fn = std::move(fn)](float u) { return Mirror(fn(u)); };
}

// ---- Building blocks -------------------------------------------------------------------------

// Arms hang a little away from the body at rest.
void ArmsRelaxed(Pose& p) {
  R(p, kUpperArmL) = {0, 0, -9};
  R(p, kUpperArmR) = {0, 0, 9};
  R(p, kLowerArmL) = {-12, 0, 0};
  R(p, kLowerArmR) = {-12, 0, 0};
}

Pose Stand() {
  Pose p;
  ArmsRelaxed(p);
  R(p, kUpperLegL) = {0, 0, -2};
  R(p, kUpperLegR) = {0, 0, 2};
  return p;
}

// The runner's stride; `drive` scales how high knees and arms go (1 for the heroes).
Pose Run(float u, float drive = 1.0f) {
  Pose p;
  const float a = kTau * u;
  const float s = std::sin(a);
  auto leg = [&](int thigh, int shin, int foot, float phase, float side) {
    const float ph = a + phase;
    const float sw = std::sin(ph);
    const float swing = Pos(std::cos(ph + 0.5f));  // the recovery, knee high and folded
    R(p, thigh) = {-(42.0f * drive) * sw - 14.0f * swing * drive - 6.0f, 0, side * 3.0f};
    R(p, shin) = {12.0f + 95.0f * drive * swing + 10.0f * Pos(-sw), 0, 0};
    R(p, foot) = {-8.0f + 30.0f * swing, 0, 0};
  };
  leg(kUpperLegL, kLowerLegL, kFootL, 0, -1);
  leg(kUpperLegR, kLowerLegR, kFootR, kPi, 1);
  // Arms pump against the legs, elbows bent, hands coming up to the chest.
  R(p, kUpperArmL) = {48.0f * drive * s + 4.0f, 0, -12};
  R(p, kUpperArmR) = {-48.0f * drive * s + 4.0f, 0, 12};
  R(p, kLowerArmL) = {-78.0f - 22.0f * Pos(-s), 0, 0};
  R(p, kLowerArmR) = {-78.0f - 22.0f * Pos(s), 0, 0};
  R(p, kHandL) = {0, 0, 8};
  R(p, kHandR) = {0, 0, -8};
  // Lean into the run; shoulders counter the pelvis.
  R(p, kHips) = {6, 9.0f * s, 0};
  R(p, kSpine) = {10, -8.0f * s, 0};
  R(p, kChest) = {5.0f + 3.0f * std::cos(2.0f * a), -9.0f * s, 0};
  R(p, kNeck) = {-8, 4.0f * s, 0};
  R(p, kHead) = {-4, 3.0f * s, 0};
  // Off the ground just after each push.
  p.lift = 0.08f * drive * Pos(std::sin(2.0f * a - 0.7f));
  return p;
}

// Holding the magnet out in front with the right hand.
Pose Magnet(Pose p, float u = 0) {
  // Held level whatever the body does: undo the lean the arm hangs from.
  const float lean = R(p, kHips).x + R(p, kSpine).x + R(p, kChest).x + p.pivotRot.x;
  R(p, kShoulderR) = {0, 0, 0};
  R(p, kUpperArmR) = {-78.0f - lean + 4.0f * std::sin(kTau * u), 0, 6};
  R(p, kLowerArmR) = {-14, 0, 0};
  R(p, kHandR) = {0, 0, 0};
  return p;
}
PoseFn WithMagnet(PoseFn fn) {
  return [fn = std::move(fn)](float u) { return Magnet(fn(u), u); };
}

// Riding the board: side-on, left foot forward, knees soft, arms out for balance.
Pose Skis(float u = 0, float sway = 1.0f) {
  Pose p;
  const float a = kTau * u;
  p.ground = kBoardHover;
  R(p, kHips) = {0, 72.0f + 4.0f * sway * std::sin(a), -3.0f * sway * std::sin(a)};
  R(p, kSpine) = {14, -30, 0};
  R(p, kChest) = {6, -22, 0};
  R(p, kNeck) = {-6, -10, 0};
  R(p, kHead) = {-6, -12, 0};
  const float pump = 4.0f * sway * std::sin(2.0f * a);
  R(p, kUpperLegL) = {-24.0f - pump, 0, -16};
  R(p, kLowerLegL) = {44.0f + 2.0f * pump, 0, 0};
  R(p, kFootL) = {-20.0f - pump, 0, 14};
  R(p, kUpperLegR) = {-24.0f - pump, 0, 16};
  R(p, kLowerLegR) = {44.0f + 2.0f * pump, 0, 0};
  R(p, kFootR) = {-20.0f - pump, 0, -14};
  R(p, kUpperArmL) = {-18, 0, -58.0f - 6.0f * sway * std::sin(a)};
  R(p, kLowerArmL) = {-24, 0, 0};
  R(p, kUpperArmR) = {12, 0, 48.0f + 6.0f * sway * std::sin(a)};
  R(p, kLowerArmR) = {-30, 0, 0};
  p.boardRot = {0, 0, 5.0f * sway * std::sin(a)};
  return p;
}

// Jetpack flight: body laid forward, legs trailing, a little wobble.
Pose Rocket(float u = 0) {
  Pose p;
  const float a = kTau * u;
  p.grounded = false;
  p.lift = 0.1f;
  p.pivotUp = 0.5f;
  p.pivotRot = {58, 0, 4.0f * std::sin(a)};
  R(p, kSpine) = {4, 0, 0};
  R(p, kChest) = {2, 0, 0};
  R(p, kNeck) = {-30, 0, 0};
  R(p, kHead) = {-22, 0, 0};
  R(p, kUpperArmL) = {38, 0, -22};
  R(p, kUpperArmR) = {38, 0, 22};
  R(p, kLowerArmL) = {-20, 0, 0};
  R(p, kLowerArmR) = {-20, 0, 0};
  const float kick = 10.0f * std::sin(2.0f * a);
  R(p, kUpperLegL) = {6.0f + kick, 0, -4};
  R(p, kUpperLegR) = {6.0f - kick, 0, 4};
  R(p, kLowerLegL) = {24.0f - kick * 0.5f, 0, 0};
  R(p, kLowerLegR) = {24.0f + kick * 0.5f, 0, 0};
  R(p, kFootL) = {45, 0, 0};
  R(p, kFootR) = {45, 0, 0};
  return p;
}

// Hoverbike: seated with the hips 0.6 m above the root, hands on the bars.
Pose Cable(const BodyLayout& body, float u = 0) {
  Pose p;
  const float a = kTau * u;
  p.grounded = false;
  p.lift = 0.6f - body.HipHeight() + 0.03f * std::sin(a);
  R(p, kHips) = {0, 0, 2.0f * std::sin(a)};
  R(p, kSpine) = {24, 0, 0};
  R(p, kChest) = {8, 0, 0};
  R(p, kNeck) = {-18, 0, 0};
  R(p, kHead) = {-12, 0, 0};
  R(p, kUpperLegL) = {-82, 0, -10};
  R(p, kUpperLegR) = {-82, 0, 10};
  R(p, kLowerLegL) = {88, 0, 0};
  R(p, kLowerLegR) = {88, 0, 0};
  R(p, kFootL) = {-8, 0, 0};
  R(p, kFootR) = {-8, 0, 0};
  R(p, kUpperArmL) = {-62, 0, -8};
  R(p, kUpperArmR) = {-62, 0, 8};
  R(p, kLowerArmL) = {-28, 0, 0};
  R(p, kLowerArmR) = {-28, 0, 0};
  return p;
}

// Arms thrown up, legs loose: coming down.
Pose Falling(float u = 0) {
  Pose p;
  const float w = 10.0f * std::sin(kTau * u * 2.0f);
  p.grounded = false;
  R(p, kSpine) = {-6, 0, 0};
  R(p, kNeck) = {4, 0, 0};
  R(p, kHead) = {8, 0, 0};
  R(p, kUpperArmL) = {-115.0f + w, 0, -48};
  R(p, kUpperArmR) = {-115.0f - w, 0, 48};
  R(p, kLowerArmL) = {-30, 0, 0};
  R(p, kLowerArmR) = {-30, 0, 0};
  R(p, kUpperLegL) = {-34, 0, -8};
  R(p, kLowerLegL) = {42, 0, 0};
  R(p, kUpperLegR) = {-12, 0, 8};
  R(p, kLowerLegR) = {26, 0, 0};
  R(p, kFootL) = {12, 0, 0};
  R(p, kFootR) = {8, 0, 0};
  return p;
}

// A tight ball (rolls, flips).
Pose Tuck() {
  Pose p;
  R(p, kSpine) = {45, 0, 0};
  R(p, kChest) = {25, 0, 0};
  R(p, kNeck) = {25, 0, 0};
  R(p, kHead) = {20, 0, 0};
  R(p, kUpperLegL) = {-125, 0, -6};
  R(p, kUpperLegR) = {-125, 0, 6};
  R(p, kLowerLegL) = {145, 0, 0};
  R(p, kLowerLegR) = {145, 0, 0};
  R(p, kFootL) = {20, 0, 0};
  R(p, kFootR) = {20, 0, 0};
  // Hugging the shins.
  R(p, kUpperArmL) = {-30, 0, -12};
  R(p, kUpperArmR) = {-30, 0, 12};
  R(p, kLowerArmL) = {-95, 0, 0};
  R(p, kLowerArmR) = {-95, 0, 0};
  return p;
}

// ---- Hero clips ------------------------------------------------------------------------------

PoseFn IdleMenu() {
  return [](float u) {
    Pose p = Stand();
    const float a = kTau * u;
    R(p, kChest) = {-2.0f + 2.0f * std::sin(a * 2.0f), 0, 0};
    R(p, kHips) = {0, 4.0f * std::sin(a), 3.0f * std::sin(a)};
    R(p, kSpine) = {0, 0, -3.0f * std::sin(a)};
    R(p, kHead) = {3, 18.0f * std::sin(a), 0};
    R(p, kUpperLegL) = {0, 0, -2.0f - 3.0f * std::sin(a)};
    R(p, kUpperLegR) = {0, 0, 2.0f - 3.0f * std::sin(a)};
    R(p, kUpperArmL).x = 4.0f * std::sin(a);
    R(p, kUpperArmR).x = -4.0f * std::sin(a);
    p.shift = {0.02f * std::sin(a), 0, 0};
    return p;
  };
}

// Leaning on the upright board, waving with the free hand, bobbing to music.
PoseFn ActionMenu() {
  return [](float u) {
    Pose p = Stand();
    const float a = kTau * u;
    const float bob = std::sin(a * 2.0f);
    R(p, kHips) = {0, -10, 4};
    R(p, kSpine) = {2, 4, -6.0f + 1.5f * bob};
    R(p, kNeck) = {4.0f + 4.0f * bob, 0, 0};
    R(p, kHead) = {4.0f * bob, 12, 6};
    R(p, kUpperArmL) = {-8, 0, -62};
    R(p, kLowerArmL) = {-10, 0, -12};
    R(p, kHandL) = {0, 0, -20};
    const float wave = Smooth((u - 0.2f) / 0.1f) * (1.0f - Smooth((u - 0.75f) / 0.1f));
    R(p, kUpperArmR) = {-10.0f * wave, 0, 9.0f + 140.0f * wave};
    R(p, kLowerArmR) = {-12.0f - 10.0f * wave, 0, 28.0f * wave * std::sin(a * 5.0f)};
    R(p, kUpperLegL) = {0, 0, -4};
    R(p, kUpperLegR) = {-10, 0, 5};
    R(p, kLowerLegR) = {16, 0, 0};
    R(p, kFootR) = {-4, 0, 0};
    p.boardFree = true;
    p.boardPos = {-0.95f, 0.8f, 0.1f};
    p.boardRot = {-90, 90, -8};
    return p;
  };
}

// Caught out by the siren: a start, a look back over the shoulder, then off into the run.
PoseFn OhNoMenu(const BodyLayout& body) {
  Pose start = IdleMenu()(0);
  Pose jolt = Stand();
  R(jolt, kUpperArmL) = {-60, 0, -70};
  R(jolt, kUpperArmR) = {-60, 0, 70};
  R(jolt, kLowerArmL) = {-60, 0, 0};
  R(jolt, kLowerArmR) = {-60, 0, 0};
  R(jolt, kSpine) = {-10, 0, 0};
  R(jolt, kHead) = {-12, 0, 0};
  jolt.lift = 0.18f;
  Pose look = jolt;
  look.lift = 0;
  R(look, kHips) = {0, -15, 0};
  R(look, kSpine) = {0, -30, 0};
  R(look, kChest) = {0, -25, 0};
  R(look, kHead) = {-6, -55, 0};
  R(look, kUpperLegL) = {-10, 0, -6};
  R(look, kLowerLegL) = {20, 0, 0};
  return Seq(body, {{0, start}, {0.14f, jolt}, {0.3f, jolt}, {0.55f, look}, {0.72f, look}, {1.0f, Run(0)}});
}

PoseFn RunNormal() {
  return [](float u) { return Run(u); };
}

PoseFn RunSkis() {
  return [](float u) { return Skis(u); };
}

PoseFn RunRocket() {
  return [](float u) { return Rocket(u); };
}

PoseFn RunCable(const BodyLayout& body) {
  return [&body](float u) { return Cable(body, u); };
}

// Trampoline: sink into it, then spring up straight with the arms high.
PoseFn RunJumper(const BodyLayout& body) {
  Pose crouch = Stand();
  R(crouch, kUpperLegL) = {-60, 0, -6};
  R(crouch, kUpperLegR) = {-60, 0, 6};
  R(crouch, kLowerLegL) = {90, 0, 0};
  R(crouch, kLowerLegR) = {90, 0, 0};
  R(crouch, kFootL) = {-30, 0, 0};
  R(crouch, kFootR) = {-30, 0, 0};
  R(crouch, kSpine) = {28, 0, 0};
  R(crouch, kUpperArmL) = {40, 0, -20};
  R(crouch, kUpperArmR) = {40, 0, 20};
  Pose spring = Stand();
  spring.grounded = false;
  R(spring, kUpperArmL) = {-170, 0, -18};
  R(spring, kUpperArmR) = {-170, 0, 18};
  R(spring, kLowerArmL) = {-6, 0, 0};
  R(spring, kLowerArmR) = {-6, 0, 0};
  R(spring, kFootL) = {40, 0, 0};
  R(spring, kFootR) = {40, 0, 0};
  R(spring, kSpine) = {-6, 0, 0};
  R(spring, kHead) = {-14, 0, 0};
  Pose star = spring;
  R(star, kUpperArmL) = {-150, 0, -45};
  R(star, kUpperArmR) = {-150, 0, 45};
  R(star, kUpperLegL) = {-10, 0, -16};
  R(star, kUpperLegR) = {-10, 0, 16};
  return Seq(body, {{0, Run(0)}, {0.25f, crouch}, {0.45f, spring}, {0.75f, star}, {1.0f, star}});
}

// Bonus road: a running leap with one fist up.
PoseFn RunBonus(const BodyLayout& body) {
  Pose push = Run(0.25f);
  Pose leap = Run(0.25f, 1.3f);
  leap.grounded = false;
  leap.lift = 0.1f;
  R(leap, kUpperArmR) = {-165, 0, 12};
  R(leap, kLowerArmR) = {-10, 0, 0};
  R(leap, kHead) = {-16, 0, 0};
  return Seq(body, {{0, Run(0)}, {0.3f, push}, {0.6f, leap}, {1.0f, leap}});
}

// The take-off, the top of the jump about 44 % in (0.35 s of 0.8 s) and a landing pose held
// after the end until the hero touches down.
PoseFn JumpTuck(const BodyLayout& body) {
  Pose take = Run(0.3f);
  take.grounded = false;
  R(take, kUpperLegL) = {-30, 0, -4};
  R(take, kLowerLegL) = {20, 0, 0};
  R(take, kUpperLegR) = {10, 0, 4};
  R(take, kLowerLegR) = {30, 0, 0};
  R(take, kUpperArmL) = {-120, 0, -20};
  R(take, kUpperArmR) = {-120, 0, 20};
  R(take, kLowerArmL) = {-20, 0, 0};
  R(take, kLowerArmR) = {-20, 0, 0};
  Pose top = Tuck();
  top.grounded = false;
  R(top, kUpperArmL) = {-100, 0, -60};
  R(top, kUpperArmR) = {-100, 0, 60};
  R(top, kLowerArmL) = {-20, 0, 0};
  R(top, kLowerArmR) = {-20, 0, 0};
  R(top, kSpine) = {18, 0, 0};
  R(top, kNeck) = {-12, 0, 0};
  R(top, kHead) = {-26, 0, 0};
  R(top, kUpperLegL) = {-95, 0, -8};
  R(top, kUpperLegR) = {-95, 0, 8};
  R(top, kLowerLegL) = {115, 0, 0};
  R(top, kLowerLegR) = {115, 0, 0};
  Pose land = Falling();
  R(land, kUpperArmL) = {-70, 0, -55};
  R(land, kUpperArmR) = {-70, 0, 55};
  R(land, kUpperLegL) = {-30, 0, -6};
  R(land, kLowerLegL) = {38, 0, 0};
  R(land, kUpperLegR) = {-24, 0, 6};
  R(land, kLowerLegR) = {34, 0, 0};
  R(land, kFootL) = {-6, 0, 0};
  R(land, kFootR) = {-6, 0, 0};
  R(land, kSpine) = {10, 0, 0};
  return Seq(body, {{0, take}, {0.44f, top}, {0.62f, top}, {0.88f, land}, {1.0f, land}});
}

// The other jump: a long stride through the air, legs split, one arm reaching.
PoseFn JumpStride(const BodyLayout& body) {
  Pose take = Run(0.25f);
  take.grounded = false;
  Pose split = take;
  R(split, kUpperLegL) = {-75, 0, -4};
  R(split, kLowerLegL) = {25, 0, 0};
  R(split, kUpperLegR) = {40, 0, 4};
  R(split, kLowerLegR) = {70, 0, 0};
  R(split, kFootL) = {-10, 0, 0};
  R(split, kFootR) = {30, 0, 0};
  R(split, kUpperArmL) = {40, 0, -40};
  R(split, kUpperArmR) = {-150, 0, 25};
  R(split, kLowerArmL) = {-30, 0, 0};
  R(split, kLowerArmR) = {-15, 0, 0};
  R(split, kSpine) = {12, 0, 0};
  R(split, kHead) = {-14, 0, 0};
  Pose land = Falling();
  R(land, kUpperArmL) = {-60, 0, -60};
  R(land, kUpperArmR) = {-60, 0, 60};
  R(land, kUpperLegL) = {-35, 0, -5};
  R(land, kLowerLegL) = {30, 0, 0};
  R(land, kUpperLegR) = {-10, 0, 5};
  R(land, kLowerLegR) = {45, 0, 0};
  return Seq(body, {{0, take}, {0.4f, split}, {0.62f, split}, {0.9f, land}, {1.0f, land}});
}

// Sneakers: the jump goes on much longer; the clip loops until the landing.
PoseFn JumpAirRun() {
  return [](float u) {
    Pose p = Run(u, 1.3f);
    p.grounded = false;
    p.lift = 0.1f;
    R(p, kUpperArmL) = {-40.0f + 70.0f * std::sin(kTau * u), 0, -50};
    R(p, kUpperArmR) = {-40.0f - 70.0f * std::sin(kTau * u), 0, 50};
    R(p, kLowerArmL) = {-20, 0, 0};
    R(p, kLowerArmR) = {-20, 0, 0};
    return p;
  };
}

PoseFn JumpFlip() {
  return [](float u) {
    Pose p = Tuck();
    p.grounded = false;
    p.lift = 0.2f;
    p.pivotUp = 0.35f;
    p.pivotRot = {360.0f * u, 0, 0};
    return p;
  };
}

// On the board: crouch, pop, the board rising with the feet and tipping its nose, a grab, and
// down again ready to ride.
PoseFn JumpSkisOllie(const BodyLayout& body) {
  Pose start = Skis(0);
  Pose pop = Skis(0, 0);
  pop.grounded = false;
  pop.lift = 0.05f;
  R(pop, kUpperLegL) = {-70, 0, -16};
  R(pop, kUpperLegR) = {-70, 0, 16};
  R(pop, kLowerLegL) = {110, 0, 0};
  R(pop, kLowerLegR) = {110, 0, 0};
  R(pop, kFootL) = {-40, 0, 14};
  R(pop, kFootR) = {-40, 0, -14};
  R(pop, kUpperArmR) = {-20, 0, 10};
  R(pop, kLowerArmR) = {-10, 0, 0};
  R(pop, kSpine) = {30, -30, 0};
  pop.boardRot = {-18, 0, 0};
  Pose level = pop;
  level.boardRot = {0, 0, 0};
  Pose land = Skis(0);
  land.grounded = false;
  land.lift = -0.06f;
  return Seq(body, {{0, start}, {0.44f, pop}, {0.66f, level}, {0.9f, land}, {1.0f, land}});
}

// On the board: the board spins a full turn under tucked feet.
PoseFn JumpSkisSpin(const BodyLayout& body) {
  Pose start = Skis(0);
  Pose tuck = Skis(0, 0);
  tuck.grounded = false;
  tuck.lift = 0.05f;
  R(tuck, kUpperLegL) = {-75, 0, -16};
  R(tuck, kUpperLegR) = {-75, 0, 16};
  R(tuck, kLowerLegL) = {115, 0, 0};
  R(tuck, kLowerLegR) = {115, 0, 0};
  R(tuck, kFootL) = {-40, 0, 14};
  R(tuck, kFootR) = {-40, 0, -14};
  R(tuck, kUpperArmL) = {-30, 0, -90};
  R(tuck, kUpperArmR) = {-30, 0, 90};
  Pose spun = tuck;
  spun.boardRot = {0, 360, 0};
  Pose land = Skis(0);
  land.grounded = false;
  land.lift = -0.06f;
  land.boardRot = {0, 360, 0};
  return Seq(body, {{0, start}, {0.3f, tuck}, {0.7f, spun}, {0.9f, land}, {1.0f, land}});
}

// After running off an edge or the top of a jump.
PoseFn FallNormal(const BodyLayout& body) {
  Pose start = Run(0.5f);
  start.grounded = false;
  return Seq(body, {{0, start}, {0.5f, Falling(0.25f)}, {1.0f, Falling(0.5f)}});
}

PoseFn FallSkis(const BodyLayout& body) {
  Pose start = Skis(0);
  start.grounded = false;
  Pose end = Skis(0, 0);
  end.grounded = false;
  R(end, kUpperArmL) = {-60, 0, -100};
  R(end, kUpperArmR) = {-60, 0, 100};
  R(end, kLowerArmL) = {-30, 0, 0};
  R(end, kLowerArmR) = {-30, 0, 0};
  R(end, kUpperLegL) = {-35, 0, -14};
  R(end, kUpperLegR) = {-15, 0, 18};
  return Seq(body, {{0, start}, {0.6f, end}, {1.0f, end}});
}

// From a flight back to a fall: the body comes upright, arms out.
PoseFn FallFrom(const BodyLayout& body, Pose flight) {
  return Seq(body, {{0, flight}, {0.6f, Falling(0.25f)}, {1.0f, Falling(0.5f)}});
}

// Lane changes: a lean and a skip sideways that starts and ends in the run's first pose, so
// the run picks up where the side step leaves off.
PoseFn LeftNormal(const BodyLayout& body) {
  Pose lean = Run(0.1f);
  R(lean, kHips) = {6, 4, 8};
  R(lean, kSpine) = {10, -4, 14};
  R(lean, kChest) = {4, -6, 6};
  R(lean, kHead) = {-4, 0, -16};
  R(lean, kUpperLegL) = {-30, 0, -22};
  R(lean, kLowerLegL) = {40, 0, 0};
  R(lean, kUpperLegR) = {12, 0, -4};
  R(lean, kLowerLegR) = {55, 0, 0};
  R(lean, kUpperArmL) = {-20, 0, -40};
  R(lean, kUpperArmR) = {30, 0, 35};
  lean.lift = 0.1f;
  return Seq(body, {{0, Run(0)}, {0.42f, lean}, {1.0f, Run(0)}});
}

PoseFn LeftSkis(const BodyLayout& body) {
  Pose carve = Skis(0, 0);
  R(carve, kHips).z = 14;
  R(carve, kSpine).z = 10;
  R(carve, kHead).z = -12;
  R(carve, kUpperArmL) = {-30, 0, -30};
  R(carve, kUpperArmR) = {20, 0, 80};
  carve.boardRot = {0, -10, 22};
  return Seq(body, {{0, Skis(0)}, {0.42f, carve}, {1.0f, Skis(0)}});
}

PoseFn LeftRocket(const BodyLayout& body) {
  Pose bank = Rocket(0);
  bank.pivotRot = {58, -10, 28};
  R(bank, kHead).z = -14;
  return Seq(body, {{0, Rocket(0)}, {0.45f, bank}, {1.0f, Rocket(0)}});
}

PoseFn LeftCable(const BodyLayout& body, bool look) {
  Pose bank = Cable(body, 0);
  R(bank, kHips) = {0, 0, 20};
  R(bank, kSpine) = {24, 0, 6};
  R(bank, kHead) = {-12, look ? -40.0f : 0.0f, -18};
  R(bank, kUpperArmL) = {-50, 0, -8};
  R(bank, kUpperArmR) = {-72, 0, 8};
  return Seq(body, {{0, Cable(body, 0)}, {0.45f, bank}, {1.0f, Cable(body, 0)}});
}

// The roll: a dive into a forward roll along the ground, out into a low crouch. Everything
// between the dive and the rise stays under 1.25 m (the high barrier's gap).
PoseFn DownRoll(const BodyLayout& body) {
  Pose dive = Tuck();
  // Tighter than a jump's tuck: chin on the knees.
  R(dive, kSpine) = {55, 0, 0};
  R(dive, kChest) = {30, 0, 0};
  R(dive, kNeck) = {35, 0, 0};
  R(dive, kHead) = {30, 0, 0};
  R(dive, kUpperLegL) = {-135, 0, -6};
  R(dive, kUpperLegR) = {-135, 0, 6};
  R(dive, kLowerLegL) = {150, 0, 0};
  R(dive, kLowerLegR) = {150, 0, 0};
  dive.pivotUp = 0.3f;
  Pose over = dive;
  over.pivotRot = {360, 0, 0};
  Pose out = Tuck();
  R(out, kUpperLegL) = {-95, 0, -6};
  R(out, kUpperLegR) = {-70, 0, 6};
  R(out, kLowerLegL) = {120, 0, 0};
  R(out, kLowerLegR) = {120, 0, 0};
  R(out, kSpine) = {40, 0, 0};
  R(out, kHead) = {-30, 0, 0};
  R(out, kUpperArmL) = {30, 0, -30};
  R(out, kUpperArmR) = {-40, 0, 30};
  // A full turn is no turn: keep counting from 360 so the blend out does not spin back.
  out.pivotUp = dive.pivotUp;
  out.pivotRot = over.pivotRot;
  Pose rise = Run(0);
  rise.pivotUp = dive.pivotUp;
  rise.pivotRot = over.pivotRot;
  return Seq(body, {{0, Run(0)}, {0.12f, dive}, {0.78f, over}, {0.9f, out}, {1.0f, rise}});
}

// The other roll: a slide on the hip, feet first, leaning back.
PoseFn DownSlide(const BodyLayout& body) {
  // Angles below are against the hips, which lean back 78: the lead leg lies forward on the
  // ground, the trailing shin folds flat behind, one hand trails on the ground.
  Pose slide;
  R(slide, kHips) = {-78, 0, 6};
  R(slide, kSpine) = {8, 0, 0};
  R(slide, kChest) = {0, 0, 0};
  R(slide, kNeck) = {30, 0, 0};
  R(slide, kHead) = {24, 0, 0};
  R(slide, kUpperLegL) = {-12, 0, -6};
  R(slide, kLowerLegL) = {8, 0, 0};
  R(slide, kFootL) = {-20, 0, 0};
  R(slide, kUpperLegR) = {10, 0, 14};
  R(slide, kLowerLegR) = {150, 0, 0};
  R(slide, kUpperArmL) = {80, 0, -30};
  R(slide, kLowerArmL) = {-10, 0, 0};
  R(slide, kUpperArmR) = {-10, 0, 30};
  R(slide, kLowerArmR) = {-20, 0, 0};
  Pose out = Tuck();
  R(out, kUpperLegL) = {-95, 0, -6};
  R(out, kUpperLegR) = {-70, 0, 6};
  R(out, kLowerLegL) = {120, 0, 0};
  R(out, kLowerLegR) = {120, 0, 0};
  R(out, kSpine) = {40, 0, 0};
  R(out, kHead) = {-30, 0, 0};
  return Seq(body, {{0, Run(0)}, {0.12f, slide}, {0.82f, slide}, {0.92f, out}, {1.0f, Run(0)}});
}

// On the board: duck down flat, one hand on the board.
PoseFn DownSkis(const BodyLayout& body, bool grab) {
  Pose duck = Skis(0, 0);
  R(duck, kUpperLegL) = {-100, 0, -16};
  R(duck, kUpperLegR) = {-100, 0, 16};
  R(duck, kLowerLegL) = {135, 0, 0};
  R(duck, kLowerLegR) = {135, 0, 0};
  R(duck, kFootL) = {-35, 0, 14};
  R(duck, kFootR) = {-35, 0, -14};
  R(duck, kSpine) = {62, -30, 0};
  R(duck, kChest) = {30, -20, 0};
  R(duck, kNeck) = {-5, 0, 0};
  R(duck, kHead) = {-10, -10, 0};
  // The board sinks with the rider, so the two pass under the bar together.
  duck.ground = 0.1f;
  if (grab) {
    R(duck, kUpperArmR) = {-30, 0, 30};
    R(duck, kLowerArmR) = {-20, 0, 0};
  } else {
    R(duck, kUpperArmL) = {-40, 0, -40};
    R(duck, kUpperArmR) = {20, 0, 40};
  }
  return Seq(body, {{0, Skis(0)}, {0.15f, duck}, {0.82f, duck}, {1.0f, Skis(0)}});
}

// Calling the board: it swings from the back down under the feet with a hop.
PoseFn CallSkis(const BodyLayout& body) {
  Pose hold = Run(0);
  hold.boardFree = true;
  hold.boardPos = {0.45f, 1.2f, -0.35f};
  hold.boardRot = {-80, 0, -20};
  Pose hop = Skis(0, 0);
  hop.grounded = false;
  hop.lift = 0.25f;
  Pose ride = Skis(0);
  return Seq(body, {{0, hold}, {0.45f, hop}, {0.8f, ride}, {1.0f, ride}});
}

PoseFn BalloonUp(const BodyLayout& body) {
  Pose reach = Stand();
  reach.grounded = false;
  reach.lift = 0.3f;
  R(reach, kUpperArmL) = {-172, 0, -12};
  R(reach, kUpperArmR) = {-172, 0, 12};
  R(reach, kLowerArmL) = {-8, 0, 0};
  R(reach, kLowerArmR) = {-8, 0, 0};
  R(reach, kUpperLegL) = {-25, 0, -4};
  R(reach, kLowerLegL) = {45, 0, 0};
  R(reach, kUpperLegR) = {-10, 0, 4};
  R(reach, kLowerLegR) = {30, 0, 0};
  R(reach, kFootL) = {30, 0, 0};
  R(reach, kFootR) = {30, 0, 0};
  R(reach, kHead) = {-20, 0, 0};
  return Seq(body, {{0, Run(0)}, {0.5f, reach}, {1.0f, reach}});
}

// Hanging from the balloon: legs swing together, a little kick.
PoseFn BalloonDriver() {
  return [](float u) {
    const float a = kTau * u;
    Pose p = Stand();
    p.grounded = false;
    p.lift = 0.3f;
    R(p, kUpperArmL) = {-172, 0, -12};
    R(p, kUpperArmR) = {-172, 0, 12};
    R(p, kLowerArmL) = {-8, 0, 0};
    R(p, kLowerArmR) = {-8, 0, 0};
    R(p, kHips) = {4.0f * std::sin(a), 0, 3.0f * std::sin(a)};
    R(p, kUpperLegL) = {-18.0f - 14.0f * std::sin(a), 0, -4};
    R(p, kUpperLegR) = {-18.0f + 14.0f * std::sin(a), 0, 4};
    R(p, kLowerLegL) = {30.0f + 10.0f * std::sin(a), 0, 0};
    R(p, kLowerLegR) = {30.0f - 10.0f * std::sin(a), 0, 0};
    R(p, kFootL) = {30, 0, 0};
    R(p, kFootR) = {30, 0, 0};
    R(p, kHead) = {-10, 10.0f * std::sin(a), 0};
    return p;
  };
}

PoseFn BalloonDown(const BodyLayout& body) {
  Pose hang = BalloonDriver()(0);
  Pose reach = Falling(0);
  R(reach, kUpperLegL) = {-10, 0, -6};
  R(reach, kUpperLegR) = {-10, 0, 6};
  R(reach, kLowerLegL) = {10, 0, 0};
  R(reach, kLowerLegR) = {10, 0, 0};
  Pose land = Stand();
  R(land, kUpperLegL) = {-50, 0, -6};
  R(land, kUpperLegR) = {-50, 0, 6};
  R(land, kLowerLegL) = {80, 0, 0};
  R(land, kLowerLegR) = {80, 0, 0};
  R(land, kFootL) = {-30, 0, 0};
  R(land, kFootR) = {-30, 0, 0};
  R(land, kSpine) = {25, 0, 0};
  R(land, kUpperArmL) = {-40, 0, -50};
  R(land, kUpperArmR) = {-40, 0, 50};
  return Seq(body, {{0, hang}, {0.5f, reach}, {0.8f, land}, {1.0f, Run(0)}});
}

// Running on while looking back over one shoulder (after getting away from a side hit).
PoseFn SideLeft() {
  return [](float u) {
    Pose p = Run(u);
    const float look = Smooth(u / 0.3f) * (1.0f - Smooth((u - 0.7f) / 0.3f));
    R(p, kChest).y += -28.0f * look;
    R(p, kNeck).y += -20.0f * look;
    R(p, kHead).y += -45.0f * look;
    R(p, kHead).x += -6.0f * look;
    return p;
  };
}

// Riding up a wall on the left: the board tipped against it, the rider leaning away, a hand
// trailing on the wall.
PoseFn WallLeft(const BodyLayout& body) {
  Pose ride = Skis(0, 0);
  R(ride, kHips).z = -18;
  R(ride, kSpine).z = -10;
  R(ride, kHead).z = 14;
  R(ride, kUpperArmL) = {-10, 0, -95};
  R(ride, kLowerArmL) = {-10, 0, 0};
  R(ride, kUpperArmR) = {30, 0, 30};
  ride.boardRot = {0, 0, -42};
  ride.ground = kBoardHover + 0.25f;
  return Seq(body, {{0, Skis(0)}, {0.2f, ride}, {0.8f, ride}, {1.0f, Skis(0)}});
}

// Crashes.
PoseFn DieFront(const BodyLayout& body) {
  Pose hit = Stand();
  R(hit, kSpine) = {-30, 0, 0};
  R(hit, kChest) = {-15, 0, 0};
  R(hit, kHead) = {-25, 0, 0};
  R(hit, kUpperArmL) = {-140, 0, -40};
  R(hit, kUpperArmR) = {-140, 0, 40};
  R(hit, kUpperLegL) = {-45, 0, -6};
  R(hit, kLowerLegL) = {50, 0, 0};
  Pose going = hit;
  R(going, kHips) = {-50, 0, 0};
  Pose down;
  R(down, kHips) = {-88, 0, 0};
  R(down, kSpine) = {-4, 0, 0};
  R(down, kHead) = {-8, 20, 0};
  R(down, kUpperArmL) = {-90, 0, -80};
  R(down, kUpperArmR) = {-90, 0, 80};
  R(down, kUpperLegL) = {-20, 0, -12};
  R(down, kLowerLegL) = {30, 0, 0};
  R(down, kUpperLegR) = {-4, 0, 10};
  R(down, kLowerLegR) = {8, 0, 0};
  return Seq(body, {{0, Run(0)}, {0.15f, hit}, {0.55f, going}, {0.85f, down}, {1.0f, down}});
}

PoseFn DieBack(const BodyLayout& body) {
  Pose trip = Run(0.3f);
  R(trip, kSpine) = {40, 0, 0};
  R(trip, kUpperArmL) = {-90, 0, -30};
  R(trip, kUpperArmR) = {-90, 0, 30};
  Pose down;
  R(down, kHips) = {86, 0, 0};
  R(down, kHead) = {-30, -30, 0};
  R(down, kUpperArmL) = {-150, 0, -40};
  R(down, kUpperArmR) = {-150, 0, 40};
  R(down, kUpperLegL) = {10, 0, -10};
  R(down, kLowerLegL) = {40, 0, 0};
  R(down, kUpperLegR) = {0, 0, 8};
  R(down, kLowerLegR) = {70, 0, 0};
  return Seq(body, {{0, Run(0)}, {0.25f, trip}, {0.75f, down}, {1.0f, down}});
}

PoseFn DieBackScene(const BodyLayout& body) {
  Pose spin = Falling(0);
  spin.grounded = true;
  R(spin, kHips) = {0, -120, 20};
  Pose down;
  R(down, kHips) = {0, -180, 84};
  R(down, kHead) = {0, 0, -20};
  R(down, kUpperArmL) = {-40, 0, -120};
  R(down, kUpperArmR) = {-30, 0, 30};
  R(down, kUpperLegL) = {-30, 0, -10};
  R(down, kLowerLegL) = {60, 0, 0};
  R(down, kUpperLegR) = {-10, 0, 6};
  R(down, kLowerLegR) = {20, 0, 0};
  return Seq(body, {{0, Run(0)}, {0.35f, spin}, {0.8f, down}, {1.0f, down}});
}

// Caught: down on the knees, hands up.
PoseFn DieCatch(const BodyLayout& body) {
  Pose up = Stand();
  R(up, kUpperArmL) = {-10, 0, -150};
  R(up, kUpperArmR) = {-10, 0, 150};
  R(up, kLowerArmL) = {0, 0, 40};
  R(up, kLowerArmR) = {0, 0, -40};
  Pose kneel = up;
  R(kneel, kUpperLegL) = {-5, 0, -6};
  R(kneel, kUpperLegR) = {-5, 0, 6};
  R(kneel, kLowerLegL) = {95, 0, 0};
  R(kneel, kLowerLegR) = {95, 0, 0};
  R(kneel, kFootL) = {40, 0, 0};
  R(kneel, kFootR) = {40, 0, 0};
  R(kneel, kHead) = {20, 0, 0};
  R(kneel, kSpine) = {8, 0, 0};
  return Seq(body, {{0, Run(0)}, {0.3f, up}, {0.7f, kneel}, {1.0f, kneel}});
}

// ---- Chaser clips ----------------------------------------------------------------------------

PoseFn PoliceIdle() {
  return [](float u) {
    const float a = kTau * u;
    Pose p = Stand();
    // Thumbs in the belt, rocking on the heels, looking about.
    R(p, kUpperArmL) = {18, 0, -26};
    R(p, kUpperArmR) = {18, 0, 26};
    R(p, kLowerArmL) = {-72, 0, 20};
    R(p, kLowerArmR) = {-72, 0, -20};
    R(p, kHips) = {2.0f * std::sin(a), 0, 0};
    R(p, kSpine) = {-4.0f - 2.0f * std::sin(a), 0, 0};
    R(p, kHead) = {0, 30.0f * std::sin(a), 0};
    R(p, kUpperLegL) = {0, 0, -5};
    R(p, kUpperLegR) = {0, 0, 5};
    return p;
  };
}

PoseFn PoliceRun() {
  return [](float u) {
    Pose p = Run(u, 0.85f);
    // One hand holds the cap on.
    R(p, kUpperArmL) = {-40, 0, -60};
    R(p, kLowerArmL) = {-120, 0, 0};
    return p;
  };
}

PoseFn PoliceStan(const BodyLayout& body) {
  Pose reel = Stand();
  R(reel, kSpine) = {-20, 0, 10};
  R(reel, kHead) = {-10, 20, 12};
  R(reel, kUpperArmL) = {-60, 0, -70};
  R(reel, kUpperArmR) = {-60, 0, 70};
  Pose sit;
  R(sit, kHips) = {-20, 0, 0};
  R(sit, kSpine) = {20, 0, 0};
  R(sit, kHead) = {10, 0, 14};
  R(sit, kUpperLegL) = {-70, 0, -14};
  R(sit, kUpperLegR) = {-70, 0, 14};
  R(sit, kLowerLegL) = {30, 0, 0};
  R(sit, kLowerLegR) = {40, 0, 0};
  R(sit, kUpperArmL) = {30, 0, -30};
  R(sit, kUpperArmR) = {30, 0, 30};
  Pose dizzy = sit;
  R(dizzy, kHead) = {10, 0, -14};
  return Seq(body, {{0, Run(0, 0.85f)}, {0.25f, reel}, {0.6f, sit}, {0.8f, dizzy}, {1.0f, sit}});
}

PoseFn PoliceAttack(const BodyLayout& body) {
  Pose lunge = Run(0.25f, 1.1f);
  R(lunge, kSpine) = {30, 0, 0};
  R(lunge, kUpperArmL) = {-90, 0, -10};
  R(lunge, kUpperArmR) = {-90, 0, 10};
  R(lunge, kLowerArmL) = {-10, 0, 0};
  R(lunge, kLowerArmR) = {-10, 0, 0};
  Pose grab = lunge;
  R(grab, kUpperArmL) = {-80, 0, 10};
  R(grab, kUpperArmR) = {-80, 0, -10};
  R(grab, kLowerArmL) = {-40, 0, 0};
  R(grab, kLowerArmR) = {-40, 0, 0};
  R(grab, kSpine) = {15, 0, 0};
  return Seq(body, {{0, Run(0, 0.85f)}, {0.4f, lunge}, {0.7f, grab}, {1.0f, grab}});
}

// ---- Authoring -------------------------------------------------------------------------------

// Samples `fn` about 30 times per second of screen time into one clip whose length suits
// playing at `speed`. Every turned bone gets a rotation track; the hips and the board get
// position tracks too.
engine::ClipRef Author(const BodyLayout& body, const std::string& name, float screenSeconds, float speed, bool loop,
                       const PoseFn& fn) {
  const float length = screenSeconds * speed;
  auto clip =
      std::make_shared<engine::AnimationClip>(name, length, loop ? engine::WrapMode::Loop : engine::WrapMode::Once);
  std::array<engine::Track*, kTurnedBones> rot{};
  for (int b = 0; b < kTurnedBones; ++b) {
    rot[static_cast<size_t>(b)] = &clip->AddTrack(BonePath(b), engine::TrackProperty::LocalRotation);
  }
  engine::Track& hips = clip->AddTrack(BonePath(kHips), engine::TrackProperty::LocalPosition);
  engine::Track& boardPos = clip->AddTrack(BonePath(kBoard), engine::TrackProperty::LocalPosition);
  engine::Track& boardRot = clip->AddTrack(BonePath(kBoard), engine::TrackProperty::LocalRotation);
  const int steps = std::max(4, static_cast<int>(std::ceil(screenSeconds * 30.0f)));
  for (int i = 0; i <= steps; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(steps);
    const float t = length * u;
    const Pose p = fn(u);
    const Placed placed = Place(body, p);
    for (int b = 0; b < kTurnedBones; ++b) {
      const engine::Quaternion q =
          b == kHips ? placed.hipsRot : engine::EulerToQuaternion(p.rot[static_cast<size_t>(b)]);
      rot[static_cast<size_t>(b)]->Key(t, q);
    }
    hips.Key(t, placed.hips);
    boardPos.Key(t, placed.board);
    boardRot.Key(t, placed.boardRot);
  }
  return clip;
}

}  // namespace

Pose StandPose() { return IdleMenu()(0); }

ClipSetRef HeroClips(const BodyLayout& body) {
  auto set = std::make_shared<ClipSet>();
  auto add = [&](std::string_view field, float screenSeconds, const PoseFn& fn) {
    const HeroClipField* f = FindHeroClipField(field);
    const size_t index = set->Get(field).size();
    std::string name(f->clip);
    if (f->list) name += std::to_string(index);
    set->Add(field, Author(body, name, screenSeconds, f->speed, f->loop, fn));
  };
  // Screen times: a stride of 0.6 s, a lane change of 0.2 s, a jump of 0.8 s (top at 0.35 s),
  // a roll of 0.6 s.
  add("aniIdleMenu", 2.4f, IdleMenu());
  add("aniRunNormal", 0.6f, RunNormal());
  add("aniRunMagnet", 0.6f, WithMagnet(RunNormal()));
  add("aniRunSkis", 1.2f, RunSkis());
  add("aniRunSkisMagnet", 1.2f, WithMagnet(RunSkis()));
  add("aniRunRocket", 1.0f, RunRocket());
  add("aniRunRocketMagnet", 1.0f, WithMagnet(RunRocket()));
  add("aniRunCable", 1.0f, RunCable(body));
  add("aniRunCableMagnet", 1.0f, WithMagnet(RunCable(body)));
  add("aniRunJumper", 0.5f, RunJumper(body));
  add("aniRunBonus", 0.5f, RunBonus(body));
  add("aniJumpNormal", 0.8f, JumpTuck(body));
  add("aniJumpNormal", 0.8f, JumpStride(body));
  add("aniJumpPower", 0.6f, JumpAirRun());
  add("aniJumpPower", 0.7f, JumpFlip());
  add("aniJumpMagnet", 0.8f, WithMagnet(JumpTuck(body)));
  add("aniJumpMagnet", 0.8f, WithMagnet(JumpStride(body)));
  add("aniJumpMagnetPower", 0.6f, WithMagnet(JumpAirRun()));
  add("aniJumpSkis", 0.8f, JumpSkisOllie(body));
  add("aniJumpSkis", 0.8f, JumpSkisSpin(body));
  add("aniJumpSkisPower", 0.8f, JumpSkisSpin(body));
  add("aniJumpSkisMagnet", 0.8f, WithMagnet(JumpSkisOllie(body)));
  add("aniJumpSkisMagnetPower", 0.8f, WithMagnet(JumpSkisSpin(body)));
  add("aniFallNormal", 0.4f, FallNormal(body));
  add("aniFallMagnet", 0.4f, WithMagnet(FallNormal(body)));
  add("aniFallSkis", 0.4f, FallSkis(body));
  add("aniFallSkisMagnet", 0.4f, WithMagnet(FallSkis(body)));
  add("aniFallRocket", 0.5f, FallFrom(body, Rocket(0)));
  add("aniFallCable", 0.5f, FallFrom(body, Cable(body, 0)));
  Pose stretched = RunJumper(body)(1.0f);
  add("aniFallJumper", 0.5f, FallFrom(body, stretched));
  add("aniLeftNormal", 0.2f, LeftNormal(body));
  add("aniLeftMagnet", 0.2f, WithMagnet(LeftNormal(body)));
  add("aniLeftSkis", 0.2f, LeftSkis(body));
  add("aniLeftSkisMagnet", 0.2f, WithMagnet(LeftSkis(body)));
  add("aniLeftRocket", 0.25f, LeftRocket(body));
  add("aniLeftRocketMagnet", 0.25f, WithMagnet(LeftRocket(body)));
  add("aniLeftCable", 0.25f, LeftCable(body, false));
  add("aniLeftCable", 0.25f, LeftCable(body, true));
  add("aniLeftCableMagnet", 0.25f, WithMagnet(LeftCable(body, false)));
  add("aniRightNormal", 0.2f, Mirrored(LeftNormal(body)));
  // The magnet stays in the right hand: mirror the move, then hold the magnet.
  add("aniRightMagnet", 0.2f, WithMagnet(Mirrored(LeftNormal(body))));
  add("aniRightSkis", 0.2f, Mirrored(LeftSkis(body)));
  add("aniRightSkisMagnet", 0.2f, WithMagnet(Mirrored(LeftSkis(body))));
  add("aniRightRocket", 0.25f, Mirrored(LeftRocket(body)));
  add("aniRightRocketMagnet", 0.25f, WithMagnet(Mirrored(LeftRocket(body))));
  add("aniRightCable", 0.25f, Mirrored(LeftCable(body, false)));
  add("aniRightCable", 0.25f, Mirrored(LeftCable(body, true)));
  add("aniRightCableMagnet", 0.25f, WithMagnet(Mirrored(LeftCable(body, false))));
  // A heavy build's ball is too big to somersault under the bar: it only slides.
  if (body.torsoDepth < 0.33f) add("aniDownNormal", 0.6f, DownRoll(body));
  add("aniDownNormal", 0.6f, DownSlide(body));
  add("aniDownMagnet", 0.6f, WithMagnet(DownSlide(body)));
  add("aniDownSkis", 0.6f, DownSkis(body, false));
  add("aniDownSkis", 0.6f, DownSkis(body, true));
  add("aniDownSkisMagnet", 0.6f, WithMagnet(DownSkis(body, false)));
  add("aniCallSkis", 0.5f, CallSkis(body));
  add("aniMoveUp", 0.5f, BalloonUp(body));
  add("aniMoveDown", 0.6f, BalloonDown(body));
  add("aniDriver", 1.6f, BalloonDriver());
  add("aniSideLeft", 0.6f, SideLeft());
  add("aniSideRight", 0.6f, Mirrored(SideLeft()));
  add("aniLeftSkisWall", 0.6f, WallLeft(body));
  add("aniRightSkisWall", 0.6f, Mirrored(WallLeft(body)));
  add("aniLeftSkisWallMagnet", 0.6f, WithMagnet(WallLeft(body)));
  add("aniRightSkisWallMagnet", 0.6f, WithMagnet(Mirrored(WallLeft(body))));
  add("aniDieFront", 0.6f, DieFront(body));
  add("aniDieBack", 0.6f, DieBack(body));
  add("aniDieBackScene", 0.7f, DieBackScene(body));
  add("aniDieCatch", 0.8f, DieCatch(body));
  add("aniActionMenu", 2.0f, ActionMenu());
  add("aniOhNoMenu", 1.1f, OhNoMenu(body));
  return set;
}

ClipSetRef ChaserClips(const BodyLayout& body) {
  auto set = std::make_shared<ClipSet>();
  auto add = [&](std::string_view field, float screenSeconds, const PoseFn& fn) {
    for (const ChaserClipField& f : ChaserClipFields()) {
      if (f.field == field) set->Add(field, Author(body, std::string(f.clip), screenSeconds, f.speed, f.loop, fn));
    }
  };
  add("aniRun", 0.65f, PoliceRun());
  add("aniJump", 0.8f, JumpStride(body));
  add("aniFall", 0.5f, FallNormal(body));
  add("aniStan", 1.6f, PoliceStan(body));
  add("aniAttack", 1.0f, PoliceAttack(body));
  add("aniIdleStart", 2.0f, PoliceIdle());
  return set;
}

}  // namespace clips
}  // namespace content
