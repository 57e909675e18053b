// The grounded blob shadow (shadow_fixed.h).
#include "game/track/shadow_fixed.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/core/modules.h"

namespace {

bool Shown(const engine::Handle<engine::Object>& page) {
  const engine::Object* o = page.Get();
  return o && o->ActiveInHierarchy();
}

}  // namespace

void ShadowFixed::RegisterMethods(engine::MethodTable<ShadowFixed>& t) {
  t.Add("RemoveShadow", &ShadowFixed::RemoveShadow);
}

void ShadowFixed::Update() {
  const bool highScore = Shown(Modules::containHighScore);
  if (!highScore && !Shown(Modules::containMainGame)) return;
  if (Modules::statusGame == StatusGame::bonusEffect) {
    Hide();
    return;
  }
  const engine::Object* from = pointRaycast.Get();
  const engine::Vector3 origin = from ? from->Position() : GetObject().Position();
  const auto hit = engine::Physics::Raycast(origin, {0, -1, 0}, kRayLength, colliderAllow);
  if (!hit) {
    Hide();
    return;
  }
  engine::Object* shadow = shadowShow.Get();
  if (!shadow && fakeShadow) {
    const engine::Handle<engine::Object> page = highScore ? Modules::containHighScore : Modules::containMainGame;
    shadowShow = engine::Instantiate(fakeShadow, page);
    shadow = shadowShow.Get();
  }
  if (!shadow) return;
  if (!shadow->ActiveSelf()) shadow->SetActive(true);
  shadow->SetPosition(hit->point + engine::Vector3(0, kAboveGround, 0));
  if (engine::Object* own = figureShadow.Get(); own && own->ActiveSelf()) own->SetActive(false);
}

void ShadowFixed::OnDisable() { Hide(); }

void ShadowFixed::SetActiveShadow(bool active) {
  SetEnabled(active);
  if (!active) Hide();
}

void ShadowFixed::RemoveShadow() {
  if (engine::Object* shadow = shadowShow.Get()) engine::Destroy(shadow->Self());
  shadowShow = {};
}

void ShadowFixed::Hide() {
  if (engine::Object* shadow = shadowShow.Get(); shadow && shadow->ActiveSelf()) shadow->SetActive(false);
}
