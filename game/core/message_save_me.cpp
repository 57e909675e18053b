#include "game/core/message_save_me.h"

#include <limits>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "game/core/modules.h"
#include "game/progression/message_buy_keys.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

int32_t RevivePrice(int32_t revivesBought) {
  if (revivesBought <= 0) return 1;
  // Shifting by 31 would leave the range of int32_t; the last real power is 1 << 30 = 1073741824,
  // for 30 revives.
  if (revivesBought >= 31) return std::numeric_limits<int32_t>::max();
  return int32_t{1} << revivesBought;
}

void MessageSaveMe::RegisterMethods(engine::MethodTable<MessageSaveMe>& t) {
  t.Add("StartShowMessage", &MessageSaveMe::StartShowMessage);
  t.Add("ButtonSaveMeClick", &MessageSaveMe::ButtonSaveMeClick);
  t.Add("PanelOutsideClick", &MessageSaveMe::PanelOutsideClick);
}

void MessageSaveMe::StartShowMessage() {
  Modules::SetStatusButShareVideo(butShareVideo);
  lang::SetTextFontA(textSaveMe.Get(), lang::Entry(AllLanguages::playSaveMe));
  lang::SetTextFontA(textButUpVideo.Get(), lang::Entry(AllLanguages::menuUpVideo));
  lang::SetTextFontA(totalTextKey.Get(), std::to_string(Modules::totalKey));
  if (engine::Text* price = textKey.Get()) price->SetText(std::to_string(RevivePrice(Modules::timeSaveMe)));
  if (engine::Image* fill = iconCooldown.Get()) fill->SetFillAmount(1);
  totalTime = Modules::SecondsToTimePerFrame(timeCooldown);
  tunTime = 0;
  mesShow = true;
}

void MessageSaveMe::FixedUpdate() {
  if (!mesShow) return;
  if (tunTime < totalTime) {
    ++tunTime;
    // With 150 steps, step 75 leaves 0.5 and step 150 leaves 0; the offer then ends on step 151. A
    // totalTime of 0 never reaches this division.
    const float left = 1.0f - static_cast<float>(tunTime) / static_cast<float>(totalTime);
    if (engine::Image* fill = iconCooldown.Get()) fill->SetFillAmount(engine::Clamp01(left));
    return;
  }
  mesShow = false;
  EndOffer();
}

void MessageSaveMe::ButtonSaveMeClick() {
  // The second test refuses a press made after the fill has run out but before the next step
  // clears mesShow.
  if (!mesShow || tunTime >= totalTime) return;
  // Closed before anything else: the revive or the key offer must not find the offer still open.
  mesShow = false;
  tunTime = 0;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!Modules::HandleReborn()) {
    if (engine::Object* keys = Modules::mesNotEnoughKey.Get()) {
      keys->SetActive(true);
      if (auto* animator = keys->GetComponentPtr<engine::Animator>()) animator->SetTrigger("TriOpen");
      if (auto* offer = keys->GetComponentPtr<MessageBuyKeys>()) offer->StartShowMessage();
    } else {
      // Without the key offer nothing else would end the run.
      engine::Log("GAME", "ButtonSaveMeClick: no key offer in this scene; the run ends", engine::LogLevel::Warn);
      // The same choice as in EndOffer, written out here because EndOffer would also hide the
      // dialog at once and cut off its closing animation.
      if (Modules::bonusFirst < 1) {
        Modules::ShowBonusFirst();
      } else {
        Modules::HandleGameOver();
      }
    }
  }
  if (auto* animator = GetObject().GetComponentPtr<engine::Animator>()) {
    animator->SetTrigger("TriClose");
  } else {
    // Without a closing animation nothing else would hide the dialog.
    GetObject().SetActive(false);
  }
}

void MessageSaveMe::PanelOutsideClick() {
  if (!mesShow) return;
  mesShow = false;
  EndOffer();
}

bool MessageSaveMe::OnBackKey() {
  // Once decided (closing, or handed over to the key offer) the press is for whatever is open
  // now.
  if (!mesShow) return false;
  PanelOutsideClick();
  return true;
}

void MessageSaveMe::OnDisable() { mesShow = false; }

void MessageSaveMe::EndOffer() {
  if (Modules::bonusFirst < 1) {
    Modules::ShowBonusFirst();
  } else {
    Modules::HandleGameOver();
  }
  GetObject().SetActive(false);
}
