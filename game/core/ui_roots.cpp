// The table of page roots and dialogs.
#include "game/core/ui_roots.h"

#include "game/core/modules.h"
#include "game/core/page_main_game.h"

namespace {

using ObjectRef = engine::Handle<engine::Object>;

template <ObjectRef* Field>
ObjectRef InRecord() {
  return *Field;
}

// The dialogs the record does not hold are the main page's.
template <ObjectRef PageMainGame::*Field>
ObjectRef OnPage() {
  const PageMainGame* page = PageMainGame::Find();
  return page ? page->*Field : ObjectRef{};
}

constexpr UiRootKind page = UiRootKind::page;
constexpr UiRootKind dialog = UiRootKind::dialog;

// clang-format off
constexpr UiRoot kRoots[] = {
    {"containMainGame",      page,   InRecord<&Modules::containMainGame>},
    {"containHeroConstruct", page,   InRecord<&Modules::containHeroConstruct>},
    {"containAchievement",   page,   InRecord<&Modules::containAchievement>},
    {"containShopItem",      page,   InRecord<&Modules::containShopItem>},
    {"containHighScore",     page,   InRecord<&Modules::containHighScore>},
    {"containOpenBox",       page,   InRecord<&Modules::containOpenBox>},
    {"mesSaveMeBox",         dialog, InRecord<&Modules::mesSaveMeBox>},
    {"mesPauseGame",         dialog, OnPage<&PageMainGame::mesPauseGame>},
    {"mesCountTime",         dialog, OnPage<&PageMainGame::mesCountTime>},
    {"mesNotEnoughKey",      dialog, InRecord<&Modules::mesNotEnoughKey>},
    {"mesSetting",           dialog, OnPage<&PageMainGame::mesSetting>},
    {"getSkisBox",           dialog, OnPage<&PageMainGame::getSkisBox>},
    {"getKeysBox",           dialog, OnPage<&PageMainGame::getKeysBox>},
    {"missionsBox",          dialog, OnPage<&PageMainGame::missionsBox>},
    {"challengeBox",         dialog, OnPage<&PageMainGame::challengeBox>},
    {"listLanguageBox",      dialog, OnPage<&PageMainGame::listLanguageBox>},
    {"rateBox",              dialog, OnPage<&PageMainGame::rateBox>},
    {"shareFBBox",           dialog, OnPage<&PageMainGame::shareFBBox>},
    {"inviteFBBox",          dialog, OnPage<&PageMainGame::inviteFBBox>},
    {"networkBox",           dialog, OnPage<&PageMainGame::networkBox>},
    {"roomBox",              dialog, OnPage<&PageMainGame::roomBox>},
    {"bonusFirstBox",        dialog, InRecord<&Modules::bonusFirstBox>},
    {"findOpponentsBox",     dialog, OnPage<&PageMainGame::findOpponentsBox>},
    {"resultOnlineBox",      dialog, InRecord<&Modules::resultOnlineBox>},
};
// clang-format on

}  // namespace

std::span<const UiRoot> UiRoots() { return kRoots; }
