// The skeleton's names and rest offsets, and the small forward kinematics the clip author uses
// to keep feet on the ground (or on the board) whatever the body's proportions.
#include "content/characters/rig.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

namespace content::rig {
namespace {

using engine::Quaternion;
using engine::Vector3;

// One row of the skeleton table. The parent is an index into the same table, and -1 marks a root,
// which both the path walk and the solver test for.
struct BoneInfo {
  std::string_view name;
  int parent;
};

// clang-format off
constexpr std::array<BoneInfo, kBoneCount> kBones = {{
    {"Hips", -1},
    {"Spine", kHips},
    {"Chest", kSpine},
    {"Neck", kChest},
    {"Head", kNeck},
    {"Shoulder.L", kChest},
    {"UpperArm.L", kShoulderL},
    {"LowerArm.L", kUpperArmL},
    {"Hand.L", kLowerArmL},
    {"Shoulder.R", kChest},
    {"UpperArm.R", kShoulderR},
    {"LowerArm.R", kUpperArmR},
    {"Hand.R", kLowerArmR},
    {"UpperLeg.L", kHips},
    {"LowerLeg.L", kUpperLegL},
    {"Foot.L", kLowerLegL},
    {"UpperLeg.R", kHips},
    {"LowerLeg.R", kUpperLegR},
    {"Foot.R", kLowerLegR},
    {"Back", kChest},
    {"Board", -1},
}};
// clang-format on

glm::mat4 Move(const glm::mat4& m, const Vector3& offset, const Quaternion& q) {
  return glm::translate(m, offset) * glm::mat4_cast(q);
}

// The points of the body that can touch the ground, in each bone's own space, and the bone.
struct Probe {
  int bone;
  Vector3 local;
};

// Writes 23 probes and pads the last slot with the hips origin, so callers can loop over the whole
// array. More than one extra probe needs a larger array here and in both callers.
void Probes(const BodyLayout& b, std::array<Probe, 24>& out) {
  // The ankle sits a third of the way along the foot: a length of 0.27 puts the heel at -0.09 and
  // the toe at 0.18.
  const float heel = -b.footLength / 3.0f, toe = b.footLength * 2.0f / 3.0f;
  const float half = b.limb * 0.45f;
  int i = 0;
  for (int foot : {kFootL, kFootR}) {
    out[static_cast<size_t>(i++)] = {foot, {0, -b.ankle, heel}};
    out[static_cast<size_t>(i++)] = {foot, {0, -b.ankle, toe}};
    out[static_cast<size_t>(i++)] = {foot, {0, 0, 0}};
  }
  for (int knee : {kLowerLegL, kLowerLegR}) out[static_cast<size_t>(i++)] = {knee, {0, 0, half}};
  for (int hand : {kHandL, kHandR}) out[static_cast<size_t>(i++)] = {hand, {0, -b.hand, 0}};
  for (int elbow : {kLowerArmL, kLowerArmR}) out[static_cast<size_t>(i++)] = {elbow, {0, 0, -half}};
  out[static_cast<size_t>(i++)] = {kHips, {0, -b.limb * 0.3f, -b.torsoDepth * 0.45f}};
  out[static_cast<size_t>(i++)] = {kHips, {0, -b.limb * 0.3f, b.torsoDepth * 0.45f}};
  out[static_cast<size_t>(i++)] = {kSpine, {0, b.spine * 0.5f, -b.torsoDepth * 0.5f}};
  out[static_cast<size_t>(i++)] = {kSpine, {0, b.spine * 0.5f, b.torsoDepth * 0.5f}};
  out[static_cast<size_t>(i++)] = {kChest, {0, b.chest * 0.6f, -b.torsoDepth * 0.5f}};
  out[static_cast<size_t>(i++)] = {kChest, {0, b.chest * 0.6f, b.torsoDepth * 0.5f}};
  out[static_cast<size_t>(i++)] = {kHead, {0, b.headSize * 1.05f, 0}};
  out[static_cast<size_t>(i++)] = {kHead, {0, b.headSize * 0.5f, -b.headSize * 0.5f}};
  out[static_cast<size_t>(i++)] = {kHead, {0, b.headSize * 0.5f, b.headSize * 0.5f}};
  out[static_cast<size_t>(i++)] = {kShoulderL, {0, 0, 0}};
  out[static_cast<size_t>(i++)] = {kShoulderR, {0, 0, 0}};
  while (i < static_cast<int>(out.size())) out[static_cast<size_t>(i++)] = {kHips, {0, 0, 0}};
}

// Root-space matrices of the turned bones with the hips at `hips`.
void Solve(const BodyLayout& body, const Pose& pose, const Vector3& hips, const Quaternion& hipsRot,
           std::array<glm::mat4, kTurnedBones>& m) {
  for (int b = 0; b < kTurnedBones; ++b) {
    // The hips' turn comes from the caller because Place has already combined it with the pivot;
    // taking it from the pose here would lose that pivot.
    const Quaternion q = b == kHips ? hipsRot : engine::EulerToQuaternion(pose.rot[static_cast<size_t>(b)]);
    const Vector3 offset = b == kHips ? hips : BoneOffset(body, b);
    const int p = BoneParent(b);
    m[static_cast<size_t>(b)] = Move(p < 0 ? glm::mat4(1.0f) : m[static_cast<size_t>(p)], offset, q);
  }
}

Vector3 At(const glm::mat4& m, const Vector3& local) { return Vector3(m * glm::vec4(local, 1.0f)); }

}  // namespace

std::string_view BoneName(int bone) { return kBones[static_cast<size_t>(bone)].name; }
int BoneParent(int bone) { return kBones[static_cast<size_t>(bone)].parent; }

// Builds every path on the first call by walking up to the root, for example
// "Hips/UpperLeg.L/LowerLeg.L/Foot.L". The returned reference stays valid because the table is
// static. The index is not checked.
const std::string& BonePath(int bone) {
  static const std::array<std::string, kBoneCount> paths = [] {
    std::array<std::string, kBoneCount> out;
    for (int b = 0; b < kBoneCount; ++b) {
      std::string path(BoneName(b));
      for (int p = BoneParent(b); p >= 0; p = BoneParent(p)) path = std::string(BoneName(p)) + "/" + path;
      out[static_cast<size_t>(b)] = path;
    }
    return out;
  }();
  return paths[static_cast<size_t>(bone)];
}

Vector3 BoneOffset(const BodyLayout& b, int bone) {
  switch (bone) {
    case kHips: return {0, b.HipHeight(), 0};
    case kSpine: return {0, b.pelvis, 0};
    case kChest: return {0, b.spine, 0};
    case kNeck: return {0, b.chest, 0};
    case kHead: return {0, b.neck, 0};
    case kShoulderL: return {-0.06f, b.chest * 0.82f, 0};
    case kShoulderR: return {0.06f, b.chest * 0.82f, 0};
    // The shoulder joint already took 0.06 of the half width, so only the rest is left: 0.2 gives
    // 0.06 + 0.14.
    case kUpperArmL: return {-(b.shoulderHalfWidth - 0.06f), 0, 0};
    case kUpperArmR: return {b.shoulderHalfWidth - 0.06f, 0, 0};
    case kLowerArmL:
    case kLowerArmR: return {0, -b.upperArm, 0};
    case kHandL:
    case kHandR: return {0, -b.lowerArm, 0};
    case kUpperLegL: return {-b.hipHalfWidth, 0, 0};
    case kUpperLegR: return {b.hipHalfWidth, 0, 0};
    case kLowerLegL:
    case kLowerLegR: return {0, -b.thigh, 0};
    case kFootL:
    case kFootR: return {0, -b.shin, 0};
    case kBack: return {0, b.chest * 0.45f, -b.torsoDepth * 0.5f};
    default: return {0, 0, 0};
  }
}

Placed Place(const BodyLayout& body, const Pose& pose) {
  const Quaternion pivot = engine::EulerToQuaternion(pose.pivotRot);
  const Quaternion hipsRot = pivot * engine::EulerToQuaternion(pose.rot[kHips]);
  // Turning about a point above the hips moves the hips round it.
  const Vector3 up(0, pose.pivotUp, 0);
  // Keeps the pivot point still while the body turns about it. With pivotUp at 1 and a half turn
  // about x, the hips move up by 2 and hang upside down above the point.
  const Vector3 swing = up - pivot * up;

  std::array<glm::mat4, kTurnedBones> m{};
  std::array<Probe, 24> probes{};
  Probes(body, probes);
  Vector3 hips(0, body.HipHeight() + pose.lift, 0);
  hips += swing;
  if (pose.grounded) {
    // A trial solve with the hips at the swing alone. Moving the hips shifts every probe equally,
    // so one measurement is enough: a lowest point of -0.9 with ground and lift at 0 raises the
    // hips by 0.9.
    Solve(body, pose, swing, hipsRot, m);
    float lowest = 1e9f;
    for (const Probe& p : probes) lowest = std::min(lowest, At(m[static_cast<size_t>(p.bone)], p.local).y);
    hips = swing + Vector3(0, pose.ground + pose.lift - lowest, 0);
  } else {
    hips.y += pose.ground;
  }
  // Added after grounding, so a vertical shift does move the figure off the measured contact
  // height.
  hips += pose.shift;

  Placed out;
  out.hips = hips;
  out.hipsRot = hipsRot;
  out.boardRot = engine::EulerToQuaternion(pose.boardRot);
  // A free board takes boardPos as its root-space position; otherwise boardPos is an offset from
  // the feet.
  if (pose.boardFree) {
    out.board = pose.boardPos;
  } else {
    // The matrices must be solved again with the final hips, since until now they hold the trial
    // pose or nothing.
    Solve(body, pose, hips, hipsRot, m);
    // A sixth of the foot length ahead of the ankle is the middle of the sole, halfway between
    // heel and toe.
    const Vector3 l = At(m[kFootL], {0, -body.ankle, body.footLength / 6.0f});
    const Vector3 r = At(m[kFootR], {0, -body.ankle, body.footLength / 6.0f});
    out.board = (l + r) * 0.5f;
    // Height follows the lower sole, not the average: soles at 0.1 and 0.3 put the board at 0.1,
    // so it does not cut through the lower foot.
    out.board.y = std::min(l.y, r.y);
    out.board += pose.boardPos;
  }
  return out;
}

// Highest probe in root space, with lift, ground and shift included, so a raised hand can count
// above the head. Place returns no matrices, hence the second solve.
float PoseTop(const BodyLayout& body, const Pose& pose) {
  const Placed placed = Place(body, pose);
  std::array<glm::mat4, kTurnedBones> m{};
  Solve(body, pose, placed.hips, placed.hipsRot, m);
  std::array<Probe, 24> probes{};
  Probes(body, probes);
  float top = -1e9f;
  for (const Probe& p : probes) top = std::max(top, At(m[static_cast<size_t>(p.bone)], p.local).y);
  return top;
}

}  // namespace content::rig
