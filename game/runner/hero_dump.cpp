// HeroController as JSON for the --dump file, and the names of its enumerations.
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/dump_float.h"
#include "game/progression/skis_controller.h"
#include "game/runner/hero_controller.h"

namespace {

using Json = nlohmann::ordered_json;

// The order x, y, z is the only key a reader gets, since the array carries no labels.
Json Vec(const engine::Vector3& v) { return Json::array({DumpFloat(v.x), DumpFloat(v.y), DumpFloat(v.z)}); }

constexpr std::string_view kStatusHero[] = {"idle",  "run",  "jump",  "down",  "left",
                                            "right", "fall", "fallA", "fallB", "fallC"};
constexpr std::string_view kTypeCollider[] = {"top", "bottom", "right", "left", "front", "slower"};
// clang-format off
constexpr std::string_view kTypeAniRun[] = {
    "none", "idleMenu", "runNormal", "runMagnet", "runSkis", "runSkisMagnet", "runRocket", "runRocketMagnet",
    "runCable", "runCableMagnet", "runJumper", "runBonus", "jumpNormal", "jumpPower", "jumpMagnet",
    "jumpMagnetPower", "jumpSkis", "jumpSkisPower", "jumpSkisMagnet", "jumpSkisMagnetPower", "fallNormal",
    "fallMagnet", "fallSkis", "fallSkisMagnet", "fallRocket", "fallCable", "fallJumper", "moveNormalLeft",
    "moveMagnetLeft", "moveSkisLeft", "moveSkisMagnetLeft", "moveRocketLeft", "moveRocketMagnetLeft",
    "moveCableLeft", "moveCableMagnetLeft", "moveNormalRight", "moveMagnetRight", "moveSkisRight",
    "moveSkisMagnetRight", "moveRocketRight", "moveRocketMagnetRight", "moveCableRight", "moveCableMagnetRight",
    "downNormal", "downMagnet", "downSkis", "downSkisMagnet", "callSkis", "balloonUp", "balloonDown",
    "balloonDriver", "seeSideLeft", "seeSideRight", "wallLeftSkis", "wallRightSkis", "wallLeftSkisMagnet",
    "wallRightSkisMagnet", "dieFront", "dieBack", "dieBackScene", "dieCatch"};
// clang-format on
static_assert(std::size(kTypeAniRun) == 61, "one name per hero clip kind");

// N comes from the array itself, so the bound follows the table. The view points at a string
// literal and stays valid after the call.
template <size_t N>
std::string_view NameOf(const std::string_view (&names)[N], int32_t value) {
  // Out of range gives an empty name instead of a read past the end: with six collider names, 5 is
  // "slower" and 6 or -1 is empty.
  return value >= 0 && static_cast<size_t>(value) < N ? names[value] : std::string_view();
}

}  // namespace

std::string_view StatusHeroName(StatusHero value) { return NameOf(kStatusHero, static_cast<int32_t>(value)); }
std::string_view TypeColliderName(TypeCollider value) { return NameOf(kTypeCollider, static_cast<int32_t>(value)); }
std::string_view TypeAniRunName(TypeAniRun value) { return NameOf(kTypeAniRun, static_cast<int32_t>(value)); }

void HeroController::WriteValueFields(nlohmann::ordered_json& out) const {
#define VX_F(name) out[#name] = DumpFloat(name)
#define VX_V(name) out[#name] = name
  out["position"] = Vec(GetObject().Position());
  // clang-format off
  VX_V(idHero); VX_V(codeBody); VX_F(costHero); VX_V(noteHero);
  VX_F(numSpeedAni); VX_F(numSpeedAct); VX_F(moveLeftRight); VX_F(speedMoveLeftRight); VX_F(speedMoveBack);
  VX_F(jumpNormalHeight); VX_F(speedJumpNormal); VX_F(jumpPowerHeight); VX_F(speedJumpPower);
  VX_F(jumpRocketHeight); VX_F(speedJumpRocket); VX_F(jumpJumperHeight); VX_F(speedJumpJumper);
  VX_F(jumpCableHeight); VX_F(speedJumpCable); VX_F(jumpBonusHeight); VX_F(speedJumpBonus);
  VX_F(balloonHeight); VX_F(speedBalloonFly); VX_F(timeFallJumper); VX_F(timeFallPower); VX_F(timeFallNormal);
  VX_F(timeFlying);
  VX_F(originScaleY); VX_F(originScaleX); VX_F(originPointY);
  out["statusHero"] = std::string(StatusHeroName(statusHero));
  VX_V(onlyShowMenu); VX_V(addMoreMove); VX_V(isDown);
  VX_V(mesStartMove); VX_V(doneMoveLeftRight); VX_V(stopMoveLeftRight); VX_F(speedMove); VX_V(sightCheckMove);
  VX_V(numberLaneOld); VX_V(numberLaneNew);
  VX_V(mesStartJump); VX_V(doneJumpHero); VX_V(checkFalling); VX_F(speedJump); VX_F(timeLerpJump);
  VX_F(maxHeightJump); VX_F(timeBeginJump); VX_F(countTimeFallJumper); VX_F(countTimeFallPower);
  VX_F(countTimeFallNormal);
  VX_V(mesStartBack); VX_V(doneBackHero); VX_F(speedBack); VX_V(sightCheckBack); VX_V(handleJumpSkisWall);
  out["oldPointBefore"] = Vec(oldPointBefore);
  out["typeCollider"] = std::string(TypeColliderName(typeCollider));
  VX_V(checkEnterExitCol);
  VX_V(overBonusRoad); VX_V(hideMeshBonus); VX_V(mesFlyBalloon); VX_V(isFlying); VX_F(speedFlying);
  VX_F(runTimeFlying); VX_V(valueChallenge); VX_V(indexChallenge);
  // clang-format on
  // The board the hero rides: its template's code ("" without one).
  const auto* board = mySkis ? mySkis->GetComponentPtr<SkisController>() : nullptr;
  out["mySkis"] = board ? board->idSkis : std::string();
  out["mesAniRunNow"] = std::string(TypeAniRunName(mesAniRunNow));
  out["typeAniRun"] = std::string(TypeAniRunName(typeAniRun));
#undef VX_F
#undef VX_V
}
