// The timed boxes: the wait from the saved clock, the box's bar and status, the video request and
// the reward it pays.
#include "game/progression/cooldown_reward.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/services/ads_controller.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

int CooldownSecondsLeft(const engine::DateTime& lastUse, const engine::DateTime& now, int cooldown) {
  cooldown = std::max(cooldown, 0);
  const int64_t elapsed = engine::SecondsBetween(lastUse, now);
  if (elapsed < 0) return cooldown;
  return static_cast<int>(std::clamp<int64_t>(cooldown - elapsed, 0, cooldown));
}

void Modules::RewardKeysSkis() {
  if (Modules::itemBonusViewAds == "Skis") {
    const int add =
        engine::RandomRange(static_cast<int>(Modules::numberSkisBonus.x), static_cast<int>(Modules::numberSkisBonus.y));
    Modules::totalSkis = std::min(Modules::totalSkis + std::max(add, 0), Modules::maxHoverboard);
    Modules::SaveSkis();
  } else if (Modules::itemBonusViewAds == "Key") {
    const int add =
        engine::RandomRange(static_cast<int>(Modules::numberKeyBonus.x), static_cast<int>(Modules::numberKeyBonus.y));
    // An altered save near the top of the range must not wrap round to a debt.
    Modules::totalKey = Modules::totalKey > INT_MAX - add ? INT_MAX : Modules::totalKey + std::max(add, 0);
    Modules::SaveKey();
  }
}

void CooldownReward::VisitHandles(engine::HandleVisitor& v) {
  v(runProgress);
  v(textNumMenu);
  v(messageBox);
  v(textTitle);
  v(textInfo);
  v(textStatus);
  v(textWait);
}

int CooldownReward::SecondsLeft() {
  const engine::DateTime now = engine::Device::Now();
  const engine::DateTime last = Modules::LoadOldDateTime(Kind().storedTime);
  // A clock set back (or a saved time in the future) starts the wait again from now rather than
  // taking the counter away: the player did nothing wrong, and a change of summer time would do it.
  if (engine::SecondsBetween(last, now) < 0) Modules::SaveNewDateTime(Kind().storedTime);
  return CooldownSecondsLeft(last, now, secondsCooldown);
}

void CooldownReward::ShowWait(int left) {
  if (left == shownWait_) return;
  shownWait_ = left;
  engine::Text* wait = textWait.Get();
  if (!wait) return;
  char text[16];
  if (left <= 0) {
    std::snprintf(text, sizeof text, "+");
  } else if (left < 100) {
    std::snprintf(text, sizeof text, "%d", left);
  } else {
    std::snprintf(text, sizeof text, "%dm", (left + 59) / 60);
  }
  wait->SetText(text);
}

void CooldownReward::Update() {
  // Once a second of the device's clock, which runs on unscaled time.
  const engine::DateTime now = engine::Device::Now();
  const int64_t second = engine::SecondsBetween({}, now);
  if (second == lastSecond_) return;
  lastSecond_ = second;
  const engine::Object* box = messageBox.Get();
  if (box && box->ActiveSelf()) {
    UpdateTime();
  } else {
    ShowWait(SecondsLeft());
  }
}

void CooldownReward::ShowMessageBox() {
  engine::Object* box = messageBox.Get();
  if (!box) return;
  box->SetActive(true);
  if (auto* animator = box->GetComponentPtr<engine::Animator>()) animator->SetTrigger("TriOpen");
  const bool key = Kind().reward == std::string_view("Key");
  lang::SetLabel(textTitle, key ? AllLanguages::menuGetKeys : AllLanguages::menuGetHoverboard);
  lang::SetLabel(textInfo, key ? AllLanguages::menuNoteKeys : AllLanguages::menuNoteHoverboard, true);
  UpdateTime();
}

void CooldownReward::UpdateTime() {
  const int left = SecondsLeft();
  ShowWait(left);
  allowClick = left == 0;
  if (engine::Image* bar = runProgress.Get()) {
    bar->SetFillAmount(secondsCooldown > 0 ? 1.0f - static_cast<float>(left) / static_cast<float>(secondsCooldown)
                                           : 1.0f);
  }
  lang::SetLabel(textStatus, allowClick ? AllLanguages::menuClickView : AllLanguages::menuPleaseWait);
}

void CooldownReward::ButtonViewAdsClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  UpdateTime();
  if (!allowClick) return;
  // The wait starts again at the press, watched to the end or not.
  Modules::SaveNewDateTime(Kind().storedTime);
  Modules::itemBonusViewAds = Kind().reward;
  UpdateTime();
  ADSController* ads = ADSController::Instance();
  if (!ads) return;
  const engine::Handle<CooldownReward> self = engine::HandleOf(this);
  ads->RequestRewardBasedVideo(true, [self](bool watched) {
    if (CooldownReward* box = self.Get()) {
      box->CallReward(watched);
    } else if (watched) {
      Modules::RewardKeysSkis();  // the page went while the video played: the reward is still owed
    }
  });
}

void CooldownReward::CallReward(bool watched) {
  if (!watched) return;
  Modules::RewardKeysSkis();
  const bool key = Kind().reward == std::string_view("Key");
  if (engine::Text* count = textNumMenu.Get()) {
    count->SetText(std::to_string(key ? Modules::totalKey : Modules::totalSkis));
  }
}

void CooldownReward::ButtonCloseClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  engine::Object* box = messageBox.Get();
  if (!box || !box->ActiveSelf()) return;
  if (auto* animator = box->GetComponentPtr<engine::Animator>()) {
    animator->SetTrigger("TriClose");
  } else {
    box->SetActive(false);
  }
}

bool CooldownReward::OnBackKey() {
  const engine::Object* box = messageBox.Get();
  if (!box || !box->ActiveSelf()) return false;
  ButtonCloseClick();
  return true;
}
