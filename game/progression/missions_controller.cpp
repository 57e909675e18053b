// The missions page: which record it is about and how a mission shows.
#include "game/progression/missions_controller.h"

#include "game/core/modules.h"
#include "game/progression/mission_record.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

void MissionsController::RegisterMethods(engine::MethodTable<MissionsController>& t) {
  t.Add("ButtonApplyCancelClick", &MissionsController::ButtonApplyCancelClick);
  t.Add("ButtonCloseClick", &MissionsController::ButtonCloseClick);
  t.Add("GetNewMissions", &MissionsController::GetNewMissions);
  t.Add("GetValueMissions", &MissionsController::GetValueMissions);
  t.Add("HandleFailLoad", &MissionsController::HandleFailLoad);
  t.Add("UpdateLanguage", &MissionsController::UpdateLanguage);
}

void MissionsController::VisitHandles(engine::HandleVisitor& v) {
  RecordPage::VisitHandles(v);
  v(iconRequire);
  v(iconResult);
  v(numRequire);
  v(numResult);
}

RecordPage::Slot MissionsController::Record() const {
  return {&Modules::dataMissionsUse,
          &Modules::dataMissionsNew,
          &Modules::dataMissionsOld,
          &Modules::newMissions,
          &Modules::autoGetMissions,
          &Modules::linkGetMissions,
          "MissionsQuab",
          &Modules::SaveDataMissions,
          &Modules::ResetMissions,
          &AllLanguages::menuMissions,
          &AllLanguages::menuTitleMissions,
          &AllLanguages::menuNoteMissions,
          &AllLanguages::menuNoMissions};
}

bool MissionsController::Readable(const std::string& text) const {
  return mission_record::ReadMission(text, Modules::listMissions.size()).has_value();
}

void MissionsController::SetValueContent(const std::string& dataString) {
  const auto mission = mission_record::ReadMission(dataString, Modules::listMissions.size());
  if (!mission) return;
  if (engine::Image* icon = iconRequire.Get()) {
    icon->SetSprite(Modules::listMissions[static_cast<size_t>(mission->itemKind)].icon);
  }
  if (engine::Image* icon = iconResult.Get()) {
    const size_t kind = static_cast<size_t>(mission->rewardKind);
    if (kind < Modules::listIconBonus.size()) icon->SetSprite(Modules::listIconBonus[kind]);
  }
  lang::SetTextFontA(numRequire.Get(), "x" + std::to_string(mission->count));
  lang::SetTextFontA(numResult.Get(), "x" + std::to_string(mission->amount));
}
