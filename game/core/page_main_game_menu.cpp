// PageMainGame: the menu's buttons — the dialogs they open (settings, free boards and keys,
// missions, challenge, rating, sharing, inviting, the online race), the switch to the other page
// roots (leaderboard, characters, shop), the pause button of a run, and the rating prompt. Whether
// any dialog of the page is open (CheckNoMessageShow) is answered here too.
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/core/message_pause_game.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/page_main_game_parts.h"
#include "game/core/scene_objects.h"
#include "game/progression/challenge_controller.h"
#include "game/progression/cooldown_reward.h"
#include "game/progression/missions_controller.h"
#include "game/progression/page_shop_items.h"
#include "game/services/message_rate.h"
#include "game/services/social_dialogs.h"
#include "game/services/social_rewards.h"

using engine::Handle;
using engine::Object;
using main_page::TriggerIfAny;

namespace {

// Shows a dialog and plays its opening; false when the scene has not got it.
bool OpenDialog(Handle<Object> dialog, const char* what) {
  if (dialog.IsNull()) {
    engine::Log("GAME", std::string("menu: no ") + what + " dialog in this scene", engine::LogLevel::Debug);
    return false;
  }
  dialog->SetActive(true);
  TriggerIfAny(dialog, "TriOpen");
  return true;
}

// The rating prompt fills its texts in the current language as it opens.
void OpenRateBox(Handle<Object> rateBox) {
  if (!OpenDialog(rateBox, "rating")) return;
  if (auto* rate = rateBox->GetComponentPtr<MessageRate>()) rate->StartShowMessage();
}

// Leaves the main page for another page root; nothing starts that page.
void SwitchToPage(Handle<Object> from, Handle<Object> to, const char* what) {
  if (to.IsNull()) {
    engine::Log("GAME", std::string("menu: no ") + what + " page in this scene", engine::LogLevel::Debug);
    return;
  }
  SetActiveIfAny(from, false);
  to->SetActive(true);
  // The page fills itself each time it opens.
  if (Handle<Object> camera = to->FindChild("MainCamera"); camera && engine::TakesMessage(camera, "CallStart")) {
    engine::SendMessage(camera, "CallStart");
  }
}

}  // namespace

void PageMainGame::ShowRateBox() {
  if (Modules::statusGame != StatusGame::menu) return;
  if (!IsShown(containMainGame) || !IsShown(containUIMenu) || !CheckNoMessageShow()) return;
  if (rateBox.IsNull()) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  OpenRateBox(rateBox);
}

bool PageMainGame::CheckNoMessageShow() const {
  for (Handle<Object> dialog : {mesSetting, mesPauseGame, mesSaveMeBox, mesNotEnoughKey, getSkisBox, getKeysBox,
                                missionsBox, challengeBox, listLanguageBox, mesCountTime, rateBox, shareFBBox,
                                inviteFBBox, networkBox, roomBox, findOpponentsBox, bonusFirstBox, resultOnlineBox}) {
    if (IsShown(dialog)) return false;
  }
  return true;
}

// ---- Buttons ----------------------------------------------------------------------------------

void PageMainGame::ButtonPauseGameClick() {
  if (Modules::startViewOnline) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (Object* dialog = mesPauseGame.Get()) {
    dialog->SetActive(true);
    TriggerIfAny(mesPauseGame, "TriOpen");
    if (auto* pause = dialog->GetComponentPtr<MessagePauseGame>()) pause->ShowMessageBox();
  }
  engine::Time::SetTimeScale(0.0f);
}

void PageMainGame::ButtonSettingClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!OpenDialog(mesSetting, "settings")) return;
  // The dialog shows the settings as they are now, in the current language.
  if (engine::TakesMessage(mesSetting, "StartShowMessage")) engine::SendMessage(mesSetting, "StartShowMessage");
}

void PageMainGame::ButtonRankingClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  SwitchToPage(containMainGame, containAchievement, "leaderboard");
}

void PageMainGame::ButtonHeroClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  SwitchToPage(containMainGame, containHeroConstruct, "characters");
}

void PageMainGame::ButtonShopClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  SwitchToPage(containMainGame, containShopItem, "shop");
  if (Object* shop = containShopItem.Get()) {
    if (Object* camera = shop->FindChild("MainCamera").Get()) {
      if (auto* page = camera->GetComponentPtr<PageShopItems>()) page->CallStart();
    }
  }
}

void PageMainGame::ButtonOnlineClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  OpenDialog(findOpponentsBox, "find-opponents");
}

void PageMainGame::ButtonSkisMenuClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (CooldownReward* box = cooldownSkis.Get()) {
    box->ShowMessageBox();
  } else {
    OpenDialog(getSkisBox, "free-hoverboard");
  }
}

void PageMainGame::ButtonKeyMenuClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (CooldownReward* box = cooldownKey.Get()) {
    box->ShowMessageBox();
  } else {
    OpenDialog(getKeysBox, "free-keys");
  }
}

void PageMainGame::ButtonMissionsClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (auto* page = GetObject().GetComponentPtr<MissionsController>()) page->UpdateLanguage();
  OpenDialog(missionsBox, "missions");
}

void PageMainGame::ButtonChallengeClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (auto* page = GetObject().GetComponentPtr<ChallengeController>()) page->UpdateLanguage();
  OpenDialog(challengeBox, "challenge");
}

void PageMainGame::ButtonRateClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  OpenRateBox(rateBox);
}

void PageMainGame::ButtonShareFacebook() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // Once the reward is owned there is nothing to explain: the share goes at once.
  if (Modules::CheckReceivedFB()) {
    Modules::ClickShareFB();
    return;
  }
  if (!OpenDialog(shareFBBox, "share")) return;
  if (auto* dialog = shareFBBox->GetComponentPtr<MessageShareFB>()) dialog->StartShowMessage();
}

void PageMainGame::ButtonInviteFacebook() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // With today's budget spent, invitations still go, without the dialog and unpaid.
  if (Modules::coinMaxInvite < 1) {
    social_rewards::SendInvitation(false);
    return;
  }
  if (!OpenDialog(inviteFBBox, "invite")) return;
  if (auto* dialog = inviteFBBox->GetComponentPtr<MessageInviteFB>()) dialog->StartShowMessage();
}
