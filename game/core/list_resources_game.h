// ListResourcesGame: the loading scene's holder of the shared resources an editor assigns — the
// flags and fonts of the languages, the power-up and reward icons, the mission items and
// challenge letters, the buy-button icons, the pool of effect players and every sound — which it
// hands to the language table and the global record on its first frame.
#pragma once

#include <vector>

#include "engine/core/asset_refs.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/progression/list_missions_class.h"

class ListResourcesGame : public engine::ComponentT<ListResourcesGame> {
 public:
  const char* TypeName() const override { return "ListResourcesGame"; }
  void VisitHandles(engine::HandleVisitor& v) override;
  void Start() override;

  std::vector<engine::SpriteRef> listIconLang;
  std::vector<engine::FontRef> listFontLangA, listFontLangB;
  std::vector<engine::SpriteRef> listIconItem, listIconBonus;
  std::vector<ListMissionsClass> listMissions;
  std::vector<ListChallengeClass> listChallenge;
  engine::SpriteRef iconHeadStart, iconScoreBooster, iconAvatarNull;
  engine::Handle<engine::Text> textWaitAMoment;
  std::vector<engine::Handle<engine::AudioSource>> audioSource;
  engine::AudioClipRef audioBackgrond, audioRoadBonus, audioButton, audioTapPlay, audioOpenBox, audioSwipeMove,
      audioSwipeUp, audioSwipeDown, audioUpSkis, audioCollider, audioColliderDie, audioSurprise, audioShowMessage,
      audioRocket, audioCable, audioTrapoline, audioBrokenGlass, audioParReborn, audioParColSkis, audioBonusText,
      audioEatBonusBox, audioPoStart, audioPoNear, audioPoFar;
};
