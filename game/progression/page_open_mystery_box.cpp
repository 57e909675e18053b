// The mystery-box page (see page_open_mystery_box.h).
#include "game/progression/page_open_mystery_box.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/online/page_achievement.h"
#include "game/progression/item_bonus_information.h"
#include "game/progression/mystery_box_prize.h"
#include "game/progression/page_shop_items.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

using engine::Handle;
using engine::Object;

namespace {

// The box pops for this long before it goes.
constexpr float kBoxOpenSeconds = 0.4f;

void Trigger(Object* object, const char* name) {
  auto* animator = object ? object->GetComponentPtr<engine::Animator>() : nullptr;
  if (!animator) return;
  animator->ResetTrigger(name);
  animator->SetTrigger(name);
}

void SetNumber(Handle<engine::Text> label, int value) { lang::SetTextFontA(label.Get(), std::to_string(value)); }

// The main page. This page's own "MainCamera" child is active while it shows and may come first
// by name; the main page's camera is a root of the scene.
PageMainGame* MainPage() {
  for (Handle<Object> root : engine::World::Get().Roots()) {
    if (root->Name() != "MainCamera") continue;
    if (auto* page = root->GetComponentPtr<PageMainGame>()) return page;
  }
  return PageMainGame::Find();
}

template <class Page>
Page* PageOn(Handle<Object> container) {
  Object* root = container.Get();
  Object* camera = root ? root->FindChild("MainCamera").Get() : nullptr;
  return camera ? camera->GetComponentPtr<Page>() : nullptr;
}

}  // namespace

void PageOpenMysteryBox::VisitHandles(engine::HandleVisitor& v) {
  for (Handle<Object>& prize : listItemBonus) v(prize);
  v(containItemBonus);
  v(containMysteryBox);
  v(containEffectAura);
  v(containEffectExplosion);
  v(mysteryBox);
  v(effectExplosion);
  v(effectAura);
  v(textKey);
  v(textCoin);
  v(textBox);
  v(textStatus);
  v(textTitleItem);
  v(textNoteItem);
  v(stage);
  v(mysteryBoxUse);
  v(effectAuraUse);
  v(itemBonus);
}

void PageOpenMysteryBox::RegisterMethods(engine::MethodTable<PageOpenMysteryBox>& t) {
  t.Add("CallStart", &PageOpenMysteryBox::CallStart);
  t.Add("TapScene", &PageOpenMysteryBox::TapScene);
  t.Add("CreateItemBonus", &PageOpenMysteryBox::CreateItemBonus);
  t.Add("AcceptTaps", &PageOpenMysteryBox::AcceptTaps);
}

bool PageOpenMysteryBox::Open(Handle<Object> leaving) {
  Object* root = Modules::containOpenBox.Get();
  auto* page = PageOn<PageOpenMysteryBox>(Modules::containOpenBox);
  if (!root || !page) {
    engine::Log("GAME", "no mystery-box page in this scene", engine::LogLevel::Warn);
    return false;
  }
  root->SetActive(true);
  if (Object* left = leaving.Get(); left && left != root) left->SetActive(false);
  page->CallStart();
  return true;
}

void PageOpenMysteryBox::CallStart() {
  // A box still opening when the page is prepared again must not give its prize to the new one.
  CancelInvoke();
  openDone = false;
  allowTap = true;
  ShowTotals();
  for (Handle<Object>* live : {&mysteryBoxUse, &effectAuraUse, &itemBonus}) {
    if (!live->IsNull()) engine::Destroy(*live);
    *live = {};
  }
  if (!mysteryBox.IsNull()) {
    mysteryBoxUse =
        engine::Instantiate(mysteryBox, containMysteryBox.IsNull() ? Modules::containOpenBox : containMysteryBox);
  }
  if (!effectAura.IsNull()) {
    effectAuraUse =
        engine::Instantiate(effectAura, containEffectAura.IsNull() ? Modules::containOpenBox : containEffectAura);
  }
  for (Handle<engine::Text> label : {textTitleItem, textNoteItem}) {
    if (engine::Text* text = label.Get()) text->GetObject().SetActive(false);
  }
  lang::SetLabel(textStatus, AllLanguages::otherTapOpen);
}

void PageOpenMysteryBox::TapScene() {
  if (!allowTap) return;
  if (!openDone) {
    allowTap = false;
    Modules::PlayAudioClipFree(Modules::audioOpenBox, false);
    if (Object* box = mysteryBoxUse.Get()) {
      Trigger(box, "TriOpen");
      engine::Destroy(mysteryBoxUse, kBoxOpenSeconds);
    }
    mysteryBoxUse = {};
    if (!effectExplosion.IsNull()) {
      Handle<Object> parent = containEffectExplosion.IsNull() ? Modules::containOpenBox : containEffectExplosion;
      Handle<Object> burst = engine::Instantiate(effectExplosion, parent);
      if (Object* b = burst.Get()) {
        b->SetLocalPosition({0, 0, 0});
        engine::Destroy(burst, 1.5f);
      }
    }
    Invoke("CreateItemBonus", timeCreateItem);
    // Never before the prize is there: a later prize (a slower scene) holds the taps back too.
    Invoke("AcceptTaps", std::max(timeAllowTap, timeCreateItem));
    return;
  }
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (Modules::totalMysteryBox > 0) {
    CallStart();
  } else {
    LeavePage();
  }
}

bool PageOpenMysteryBox::OnBackKey() {
  TapScene();
  return true;
}

void PageOpenMysteryBox::OnEnable() {
  if (Object* s = stage.Get()) s->SetActive(true);
}

void PageOpenMysteryBox::OnDisable() {
  if (Object* s = stage.Get()) s->SetActive(false);
}

void PageOpenMysteryBox::AcceptTaps() { allowTap = true; }

void PageOpenMysteryBox::CreateItemBonus() {
  if (openDone) return;
  if (Object* aura = effectAuraUse.Get()) {
    aura->SetActive(true);
    Trigger(aura, "TriOpen");
  }

  const int kind = prize::DrawKind();
  const size_t slot = static_cast<size_t>(kind);
  Handle<Object> prizeTemplate = slot < listItemBonus.size() ? listItemBonus[slot] : Handle<Object>{};
  const ItemBonusInformation* info = nullptr;
  if (Object* t = prizeTemplate.Get()) info = t->GetComponentPtr<ItemBonusInformation>();
  if (!info) {
    engine::Log("GAME", "mystery box: no prize template of kind " + std::to_string(kind), engine::LogLevel::Warn);
  }
  if (!prizeTemplate.IsNull() && !containItemBonus.IsNull()) {
    if (!itemBonus.IsNull()) engine::Destroy(itemBonus);
    itemBonus = engine::Instantiate(prizeTemplate, containItemBonus);
    if (Object* p = itemBonus.Get()) {
      p->SetLocalPosition({0, 0, 0});
      p->SetLocalRotation({1, 0, 0, 0});
    }
    Trigger(containItemBonus.Get(), "TriOpen");
  }

  // Without a template the prize is still one of its kind.
  const engine::Vector2 range = info ? info->valueItem : engine::Vector2{1, 1};
  const int indexInfo = info ? info->indexInfo : kind;
  lastKind = kind;
  lastGiven = prize::Give(kind, prize::DrawAmount(range));
  ShowTotals();

  // What the counter gained: a full counter gives less than was drawn, and the label says so.
  std::string title = std::to_string(lastGiven);
  if (kind >= prize::hoverboards) title += "x";
  const size_t entry = static_cast<size_t>(std::max(indexInfo, 0));
  if (entry < AllLanguages::otherNameItemBonus.size())
    title += " " + lang::Entry(AllLanguages::otherNameItemBonus[entry]);
  if (engine::Text* t = textTitleItem.Get()) {
    t->GetObject().SetActive(true);
    lang::SetTextFontA(t, title);
  }
  if (engine::Text* note = textNoteItem.Get()) {
    note->GetObject().SetActive(true);
    // A counter already at its limit takes nothing: the note says why, not what the prize is for.
    if (lastGiven == 0 && prize::Limit(kind) > 0) {
      note->SetText(lang::Entry(AllLanguages::shopMaxNumber));
    } else {
      note->SetText(entry < AllLanguages::otherInfoItemBonus.size()
                        ? lang::Entry(AllLanguages::otherInfoItemBonus[entry])
                        : std::string());
    }
    if (engine::FontRef font = lang::FontB()) note->SetFont(font);
  }
  lang::SetLabel(textStatus, AllLanguages::otherTapContinue);
  openDone = true;
}

void PageOpenMysteryBox::ShowTotals() {
  SetNumber(textKey, Modules::totalKey);
  SetNumber(textCoin, Modules::totalCoin);
  SetNumber(textBox, Modules::totalMysteryBox);
}

void PageOpenMysteryBox::LeavePage() {
  Handle<Object> self = Modules::containOpenBox;
  const std::string& next = Modules::nextPageOpenBox;
  bool shown = false;
  if (next == "ShowAchievement") {
    if (Object* ranks = Modules::containAchievement.Get()) {
      ranks->SetActive(true);
      if (auto* page = PageOn<PageAchievement>(Modules::containAchievement)) page->CallStart();
      shown = true;
    }
  } else if (next == "ShopItems") {
    if (Object* shop = Modules::containShopItem.Get()) {
      shop->SetActive(true);
      if (auto* page = PageOn<PageShopItems>(Modules::containShopItem)) page->CallStart();
      shown = true;
    }
  }
  if (Object* page = self.Get()) page->SetActive(false);
  if (shown) return;
  // A page this scene lacks, or a name the game does not know: the menu, rather than nothing.
  engine::Log("GAME", "mystery box: no page \"" + next + "\" to return to; back to the menu", engine::LogLevel::Warn);
  if (PageMainGame* main = MainPage()) main->ResetGame();
}
