// The characters' skeleton, shared by the model builder and the clip author inside
// content/characters: the bone list, the body layouts (one per proportions family) and the
// pose a clip is keyed from. Not for use outside this folder: the public names are in
// character_kit.h.
// Owns plain data only; the layouts are constants for the process.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/math.h"

namespace content::rig {

enum Bone : int {
  kHips,
  kSpine,
  kChest,
  kNeck,
  kHead,
  kShoulderL,
  kUpperArmL,
  kLowerArmL,
  kHandL,
  kShoulderR,
  kUpperArmR,
  kLowerArmR,
  kHandR,
  kUpperLegL,
  kLowerLegL,
  kFootL,
  kUpperLegR,
  kLowerLegR,
  kFootR,
  kBack,
  kBoard,
  kBoneCount
};

// Bones a clip turns (every one but the mount points Back and Board, which ride along).
inline constexpr int kTurnedBones = kFootR + 1;

std::string_view BoneName(int bone);
// -1 for the character's root.
int BoneParent(int bone);
// "Hips/Spine/Chest" from the root, the path a clip track names.
const std::string& BonePath(int bone);

// The proportions of one body family, in metres. The figure stands with its soles on y = 0,
// facing +z, its left side towards -x.
struct BodyLayout {
  std::string_view codeBody;
  float thigh, shin, ankle;  // hip joint to knee, knee to ankle, ankle to sole
  float footLength;          // heel to toe; the ankle sits a third of the way from the heel
  float hipHalfWidth;        // hip joints either side of the centre
  float pelvis;              // hip joints up to the spine root
  float spine, chest, neck;  // spine root to chest, chest to neck, neck to head
  float headSize;            // the head's height (its width is 0.9 of it)
  float shoulderHalfWidth;   // centre to the shoulder joint
  float upperArm, lowerArm, hand;
  float torsoWidth, torsoDepth;  // of the chest block
  float hipWidth;                // of the pelvis block
  float limb;                    // thickness of an upper limb at the joint

  float HipHeight() const { return thigh + shin + ankle; }
  float Height() const { return HipHeight() + pelvis + spine + chest + neck + headSize * 1.05f; }
};

// Where each bone sits in its parent at rest.
engine::Vector3 BoneOffset(const BodyLayout& body, int bone);

// One sampled moment of a clip. Angles are local Euler degrees (the engine's order). Limbs hang
// along -y at rest, so +x swings a limb backwards and -x forwards; on the upright spine +x
// leans forwards; +z leans the upper body to the left (-x).
struct Pose {
  std::array<engine::Vector3, kTurnedBones> rot{};
  // Grounded: the hips are set so that the lowest point of the body rests on `ground` + `lift`.
  // Otherwise the hips keep their standing height + `lift` (in the air the hero's own motion
  // carries the figure).
  bool grounded = true;
  float ground = 0;
  float lift = 0;
  engine::Vector3 shift{0, 0, 0};  // added to the hips after that
  // The board under the feet (the board's top at the soles) unless `boardFree`, then where
  // `boardPos` says.
  bool boardFree = false;
  engine::Vector3 boardPos{0, 0, 0};
  engine::Vector3 boardRot{0, 0, 0};
  // Turns about this height above the hips instead of about the hip joints (flips, rolls).
  float pivotUp = 0;
  engine::Vector3 pivotRot{0, 0, 0};
};

// The hips' local position and the board's placement for `pose` on `body`.
struct Placed {
  engine::Vector3 hips;
  engine::Quaternion hipsRot;  // the pose's hips rotation with the pivot turn folded in
  engine::Vector3 board;
  engine::Quaternion boardRot;
};
Placed Place(const BodyLayout& body, const Pose& pose);

// Highest point the posed body reaches above the root, for the roll-height check.
float PoseTop(const BodyLayout& body, const Pose& pose);

}  // namespace content::rig
