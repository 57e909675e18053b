// Resource registration on the loading scene's first frame.
#include "game/core/list_resources_game.h"

#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

void ListResourcesGame::VisitHandles(engine::HandleVisitor& v) {
  v(textWaitAMoment);
  v(audioSource);
  // The entries are taken by reference, so the visitor receives the handle stored in each list
  // element, not one inside a temporary copy.
  for (ListMissionsClass& m : listMissions) v(m.model);
  for (ListChallengeClass& c : listChallenge) v(c.model);
}

void ListResourcesGame::Start() {
  AllLanguages::listIconLang = listIconLang;
  AllLanguages::listFontLangA = listFontLangA;
  AllLanguages::listFontLangB = listFontLangB;

  Modules::listIconItem = listIconItem;
  Modules::listIconBonus = listIconBonus;
  Modules::listMissions = listMissions;
  Modules::listChallenge = listChallenge;
  Modules::iconHeadStart = iconHeadStart;
  Modules::iconScoreBooster = iconScoreBooster;
  Modules::iconAvatarNull = iconAvatarNull;
  Modules::audioSource = audioSource;
  Modules::audioBackgrond = audioBackgrond;
  Modules::audioRoadBonus = audioRoadBonus;
  Modules::audioButton = audioButton;
  Modules::audioTapPlay = audioTapPlay;
  Modules::audioOpenBox = audioOpenBox;
  Modules::audioSwipeMove = audioSwipeMove;
  Modules::audioSwipeUp = audioSwipeUp;
  Modules::audioSwipeDown = audioSwipeDown;
  Modules::audioUpSkis = audioUpSkis;
  Modules::audioCollider = audioCollider;
  Modules::audioColliderDie = audioColliderDie;
  Modules::audioSurprise = audioSurprise;
  Modules::audioShowMessage = audioShowMessage;
  Modules::audioRocket = audioRocket;
  Modules::audioCable = audioCable;
  Modules::audioTrapoline = audioTrapoline;
  Modules::audioBrokenGlass = audioBrokenGlass;
  Modules::audioParReborn = audioParReborn;
  Modules::audioParColSkis = audioParColSkis;
  Modules::audioBonusText = audioBonusText;
  Modules::audioEatBonusBox = audioEatBonusBox;
  Modules::audioPoStart = audioPoStart;
  Modules::audioPoNear = audioPoNear;
  Modules::audioPoFar = audioPoFar;

  lang::SetLabel(textWaitAMoment, AllLanguages::menuWaitMoment, true);
  // The frame rate (60, no vertical sync) is the window backend's own setting.
}
