#include "game/online/page_high_score.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/core/modules.h"
#include "game/online/page_achievement.h"
#include "game/progression/page_open_mystery_box.h"
#include "game/runner/effect_up_score.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

using engine::Object;

void PageHighScore::RegisterMethods(engine::MethodTable<PageHighScore>& t) {
  t.Add("CallStart", &PageHighScore::CallStart);
  t.Add("TapToContinue", &PageHighScore::TapToContinue);
}

void PageHighScore::CallStart() {
  lang::SetLabel(textTitleHighScore, AllLanguages::otherNewHighScore);
  lang::SetLabel(textTapToContinue, AllLanguages::otherTapContinue);
  engine::Text* score = textHighScore.Get();
  if (!score) return;
  if (auto* effect = score->GetObject().GetComponentPtr<EffectUpScore>()) {
    effect->StartEffect(Modules::totalScore);
  } else {
    score->SetText(std::to_string(engine::RoundToInt(Modules::totalScore)));
  }
}

bool PageHighScore::OnBackKey() {
  TapToContinue();
  return true;
}

void PageHighScore::TapToContinue() {
  Object* self = Modules::containHighScore.Get();
  // A second tap in the same frame, or one on the way out, finds the page gone.
  if (self && !self->ActiveSelf()) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (Modules::totalMysteryBox > 0) {
    Modules::nextPageOpenBox = "ShowAchievement";
    if (PageOpenMysteryBox::Open(Modules::containHighScore)) return;
  }
  Object* ranks = Modules::containAchievement.Get();
  if (!ranks) {
    engine::Log("GAME", "high score: no leaderboard page in this scene", engine::LogLevel::Warn);
    return;
  }
  ranks->SetActive(true);
  if (self) self->SetActive(false);
  if (Object* camera = ranks->FindChild("MainCamera").Get()) {
    if (auto* page = camera->GetComponentPtr<PageAchievement>()) page->CallStart();
  }
}
