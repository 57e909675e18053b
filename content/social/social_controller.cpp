// The social-network controller's object (see social_controller.h).
#include "content/social/social_controller.h"

#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/services/facebook_controller.h"

namespace content {

engine::Handle<engine::Object> BuildFacebookController() {
  engine::Handle<engine::Object> o = engine::CreateObject("FacebookController");
  o->KeepOnSceneChange();
  o->AddComponent<FacebookController>();
  Modules::codeHeroReward = kShareRewardHero;
  return o;
}

}  // namespace content
