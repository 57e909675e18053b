// Modules' missions and challenges: the taken records prepared for a run, their progress on the
// run's panels, the count of what the hero picks up, and the reward they pay.
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/save_load_data.h"
#include "game/core/scene_objects.h"
#include "game/progression/mission_record.h"
#include "game/progression/mystery_box_prize.h"
#include "game/ui/language_text.h"

using engine::Handle;
using engine::Object;

namespace {

constexpr engine::Color kLetterWaiting{0.0f, 40.0f / 255.0f, 70.0f / 255.0f, 1.0f};
constexpr engine::Color kLetterCollected{1.0f, 0.92f, 0.016f, 1.0f};

template <class T>
T* ComponentNamed(Handle<Object> root, std::string_view name) {
  Handle<Object> found = Modules::GetChildGameObject(root, name);
  return found ? found->GetComponentPtr<T>() : nullptr;
}

// Completing a record: remembered as today's (so the same one is refused until tomorrow), then
// cleared; both saved.
void Complete(std::string& use, std::string& old, void (*saveOld)(), void (*saveUse)()) {
  old = use;
  saveOld();
  use.clear();
  saveUse();
}

}  // namespace

void Modules::ResetMissions() {
  if (dataMissionsUse.empty()) return;
  const auto mission = mission_record::ReadMission(dataMissionsUse, listMissions.size());
  if (!mission) {
    engine::Log("GAME", "missions: the taken mission does not read; dropped", engine::LogLevel::Warn);
    dataMissionsUse.clear();
    SaveDataMissions();
    return;
  }
  indexItemMissions = mission->itemKind;
  totalItemMissions = mission->count;
  indexBonusMissions = mission->rewardKind;
  totalBonusMissions = mission->amount;
  runItemMissions = 0;
}

void Modules::ResetChallenge() {
  if (dataChallengeUse.empty()) return;
  auto challenge = mission_record::ReadChallenge(dataChallengeUse, listChallenge);
  if (!challenge) {
    engine::Log("GAME", "missions: the taken challenge does not read; dropped", engine::LogLevel::Warn);
    dataChallengeUse.clear();
    SaveDataChallenge();
    return;
  }
  listTextRequire = std::move(challenge->letters);
  listTextColect.clear();
  // Room for the whole word now, so collecting letters in the run allocates nothing.
  listTextColect.reserve(listTextRequire.size());
  indexBonusChallenge = challenge->rewardKind;
  totalBonusChallenge =
      challenge->min == challenge->max ? challenge->min : engine::RandomRange(challenge->min, challenge->max);
  // The panel gets a label for every letter while still in the menu.
  UpdateValueChallenge();
}

void Modules::UpdateValueMissions() {
  if (auto* icon = ComponentNamed<engine::Image>(panelMissions, "IconMissions")) {
    if (indexItemMissions >= 0 && static_cast<size_t>(indexItemMissions) < listMissions.size()) {
      icon->SetSprite(listMissions[static_cast<size_t>(indexItemMissions)].icon);
    }
  }
  if (Handle<Object> outer = GetChildGameObject(panelMissions, "TextMissions")) {
    if (auto* text = ComponentNamed<engine::Text>(outer, "TextMissions")) {
      text->SetText(std::to_string(runItemMissions) + "/" + std::to_string(totalItemMissions));
    }
  }
}

void Modules::UpdateValueChallenge() {
  Object* content = GetChildGameObject(panelChallenge, "Content").Get();
  if (!content) return;
  Handle<Object> first = content->FindChild("Text");
  if (!first) return;
  // One label a letter: "Text" for the first, copies of it for the rest. Labels are made in the
  // menu (ResetChallenge comes here) and hidden rather than destroyed, so a run's updates make
  // none.
  while (static_cast<size_t>(content->ChildCount()) < listTextRequire.size()) {
    engine::Instantiate(first, content->Self())->SetName("Text");
  }
  size_t i = 0;
  for (Object* label : content->ChildrenView()) {
    const bool used = i < listTextRequire.size();
    label->SetActive(used);
    if (auto* text = used ? label->GetComponentPtr<engine::Text>() : nullptr) {
      text->SetText(listTextRequire[i]);
      text->SetColor(i < listTextColect.size() ? kLetterCollected : kLetterWaiting);
    }
    ++i;
  }
}

void Modules::CountMissionItem() {
  runItemMissions += 1;
  if (runItemMissions < totalItemMissions) {
    if (!dataMissionsUse.empty()) {
      UpdateValueMissions();
      SetActiveIfAny(panelMissions, true);
    }
    return;
  }
  // A second item past the count (two in one frame) finds the mission already paid.
  if (dataMissionsUse.empty()) return;
  newMissions = false;
  // Completed and paid in one commit: a kill in between must not lose the reward.
  SaveLoadData::Batch paid;
  Complete(dataMissionsUse, dataMissionsOld, &SaveDataMissionsOld, &SaveDataMissions);
  SetActiveIfAny(panelMissions, false);
  BonusMissionsChallenge(indexBonusMissions, "", totalBonusMissions, {0, 0, 0});
}

void Modules::CountChallengeLetter(int position) {
  if (dataChallengeUse.empty()) return;
  if (position < 0 || static_cast<size_t>(position) != listTextColect.size() ||
      listTextColect.size() >= listTextRequire.size()) {
    return;
  }
  listTextColect.push_back(listTextRequire[listTextColect.size()]);
  if (listTextColect.size() == listTextRequire.size()) {
    newChallenge = false;
    SaveLoadData::Batch paid;
    Complete(dataChallengeUse, dataChallengeOld, &SaveDataChallengeOld, &SaveDataChallenge);
    SetActiveIfAny(panelChallenge, false);
    BonusMissionsChallenge(indexBonusChallenge, "", totalBonusChallenge, {0, 0, 0});
    return;
  }
  UpdateValueChallenge();
  SetActiveIfAny(panelChallenge, true);
}

void Modules::BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus,
                                     const engine::Vector3& /*pointShow*/) {
  Object* panel = panelBonus.Get();
  if (panel) panel->SetActive(true);
  Object* body = panel && panel->ChildCount() > 1 ? panel->ChildrenView()[1] : nullptr;
  auto part = [body](int index) -> Object* {
    return body && body->ChildCount() > index ? body->ChildrenView()[static_cast<size_t>(index)] : nullptr;
  };
  if (Object* titleText = part(2)) {
    titleText->SetActive(!title.empty());
    if (auto* text = titleText->GetComponentPtr<engine::Text>(); text && !title.empty()) {
      lang::SetTextFontA(text, title);
    }
  }
  const int given = prize::Add(indexBonus, valueBonus);
  if (indexBonus == prize::headStarts || indexBonus == prize::scoreBoosters) {
    if (PageMainGame* page = PageMainGame::Find()) page->ReCreateButtonItemBuys();
  }
  if (Object* image = part(0)) {
    auto* picture = image->GetComponentPtr<engine::Image>();
    if (picture && indexBonus >= 0 && static_cast<size_t>(indexBonus) < listIconBonus.size()) {
      picture->SetSprite(listIconBonus[static_cast<size_t>(indexBonus)]);
    }
  }
  if (Object* amount = part(1)) {
    if (auto* text = amount->GetComponentPtr<engine::Text>()) text->SetText("x" + std::to_string(given));
  }
}
