// The challenge page: which record it is about and how a challenge shows.
#include "game/progression/challenge_controller.h"

#include "game/core/modules.h"
#include "game/progression/mission_record.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

void ChallengeController::RegisterMethods(engine::MethodTable<ChallengeController>& t) {
  t.Add("ButtonApplyCancelClick", &ChallengeController::ButtonApplyCancelClick);
  t.Add("ButtonCloseClick", &ChallengeController::ButtonCloseClick);
  t.Add("GetNewChallenge", &ChallengeController::GetNewChallenge);
  t.Add("GetValueChallenge", &ChallengeController::GetValueChallenge);
  t.Add("HandleFailLoad", &ChallengeController::HandleFailLoad);
  t.Add("UpdateLanguage", &ChallengeController::UpdateLanguage);
}

void ChallengeController::VisitHandles(engine::HandleVisitor& v) {
  RecordPage::VisitHandles(v);
  v(textValueText);
}

RecordPage::Slot ChallengeController::Record() const {
  return {&Modules::dataChallengeUse,
          &Modules::dataChallengeNew,
          &Modules::dataChallengeOld,
          &Modules::newChallenge,
          &Modules::autoGetChallenge,
          &Modules::linkGetChallenge,
          "ChallengeQuab",
          &Modules::SaveDataChallenge,
          &Modules::ResetChallenge,
          &AllLanguages::menuChallenge,
          &AllLanguages::menuTitleChallenge,
          &AllLanguages::menuNoteChallenge,
          &AllLanguages::menuNoChallenge};
}

bool ChallengeController::Readable(const std::string& text) const {
  return mission_record::ReadChallenge(text, Modules::listChallenge).has_value();
}

void ChallengeController::SetValueContent(const std::string& dataString) {
  const auto challenge = mission_record::ReadChallenge(dataString, Modules::listChallenge);
  if (!challenge) return;
  std::string word;
  for (const std::string& letter : challenge->letters) word += letter;
  lang::SetTextFontA(textValueText.Get(), word);
}
