// PageOpenMysteryBox: the page that opens mystery boxes one tap at a time — the boxes of a run
// (after the game over or the new-best page) and a box bought in the shop. A tap on a closed
// box pops it (the box's "TriOpen", an explosion) and half a second later the prize appears
// turning on its stand with its aura, its amount, name and note; taps are refused until a second
// has passed and the prize is there, so a fast finger never opens two boxes at once or skips a
// prize. A tap on an opened box prepares the next one, or, with none left, leaves for the page
// named by Modules::nextPageOpenBox. The back key is a tap.
// Every prize is given and the box taken off the count in one commit (prize::Give).
// Owns the live box, aura and prize it copies from its templates (destroyed when the next box is
// prepared); the templates and labels are the scene's.
// Lifetime: a component on the child "MainCamera" of Modules::containOpenBox.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

class PageOpenMysteryBox : public engine::ComponentT<PageOpenMysteryBox> {
 public:
  const char* TypeName() const override { return "PageOpenMysteryBox"; }
  void VisitHandles(engine::HandleVisitor& v) override;
  static void RegisterMethods(engine::MethodTable<PageOpenMysteryBox>& t);

  // Shows the page instead of `leaving` (the page the player was on) and prepares a box; false
  // when the scene has no mystery-box page.
  static bool Open(engine::Handle<engine::Object> leaving);

  // Prepares a closed box: taps allowed, the totals shown, the last box, aura and prize gone.
  void CallStart();
  // A tap anywhere on the page.
  void TapScene();
  // The prize of the box just opened (a timed call of TapScene).
  void CreateItemBonus();
  bool OnBackKey() override;
  void OnEnable() override;
  void OnDisable() override;

  // Prize templates by kind (0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters),
  // each with an ItemBonusInformation.
  std::vector<engine::Handle<engine::Object>> listItemBonus;
  // Where the prize turns; its Animator pops it in on "TriOpen".
  engine::Handle<engine::Object> containItemBonus;
  // Where the box stands and where the two effects go (behind the prize and in front of it).
  engine::Handle<engine::Object> containMysteryBox, containEffectAura, containEffectExplosion;
  engine::Handle<engine::Object> mysteryBox, effectExplosion, effectAura;
  // The 3D stage the page's camera draws from, shown while the page is.
  engine::Handle<engine::Object> stage;
  engine::Handle<engine::Text> textKey, textCoin, textBox, textStatus, textTitleItem, textNoteItem;
  float timeCreateItem = 0.5f;
  // Seconds after a tap on a closed box before the next tap counts.
  float timeAllowTap = 1.0f;
  bool openDone = false;
  bool allowTap = true;
  engine::Handle<engine::Object> mysteryBoxUse, effectAuraUse, itemBonus;
  // What the last prize was and gave (for the page's label and for tests).
  int lastKind = -1;
  int lastGiven = 0;

 private:
  void AcceptTaps();
  void ShowTotals();
  void LeavePage();
};
