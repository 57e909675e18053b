// The power-up timer panel: its count-down, its close and the column closing up behind it.
#include "game/runner/panel_show_use_item.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/core/copy_pool.h"
#include "game/runner/hero_controller.h"

using engine::Handle;
using engine::Object;

void PanelShowUseItem::RegisterMethods(engine::MethodTable<PanelShowUseItem>& t) {
  t.Add("DestroyPanel", &PanelShowUseItem::DestroyPanel);
}

void PanelShowUseItem::Start() {
  DropToSlot();
  ResetTime(timeUseItem);
  if (Handle<Object> bar = GetObject().FindChild("RunTime")) {
    if (auto* image = bar->GetComponentPtr<engine::Image>()) imgProgressBar = engine::HandleOf(image);
  }
}

void PanelShowUseItem::ResetTime(const engine::Vector2& newTime) {
  timeUseItem = newTime;
  const int seconds = engine::RoundToInt(engine::RandomRange(newTime.x, newTime.y));
  totalTime = Modules::SecondsToTimePerFrame(seconds);
  runTimeCool = 0;
  if (IsInvoking("DestroyPanel")) CancelInvoke("DestroyPanel");
}

void PanelShowUseItem::RemovePanel(bool handleContentInput) {
  handleContent = handleContentInput;
  runTimeCool = totalTime;
}

void PanelShowUseItem::FixedUpdate() {
  if (Modules::statusGame == StatusGame::over) {
    // The run's reset clears the power-up flags; nothing is ended here.
    destroyed_ = true;
    Retire(GetObject());
    return;
  }
  engine::Image* bar = imgProgressBar.Get();
  if (runTimeCool >= totalTime) {
    if (bar) bar->SetFillAmount(0);
    SetClosePanel();
    return;
  }
  // A flight's own timer always runs; the others wait out flights, the bonus road's transitions
  // and anything else that is not the run itself.
  const bool flightTimer = codeItemNow == TypeItems::jetpack || codeItemNow == TypeItems::hoverbike;
  const bool flying = Modules::useRocket || Modules::useJumper || Modules::useCable;
  if (flightTimer || (Modules::statusGame == StatusGame::play && !flying)) runTimeCool += 1;
  if (bar) {
    bar->SetFillAmount(engine::Clamp01(static_cast<float>(totalTime - runTimeCool) / static_cast<float>(totalTime)));
  }
}

void PanelShowUseItem::SetClosePanel() {
  if (auto* animator = GetObject().GetComponentPtr<engine::Animator>()) animator->SetTrigger("TriClose");
  // The expired panel asks every step until it is gone; the first request sets the time.
  if (!IsInvoking("DestroyPanel")) Invoke("DestroyPanel", kCloseDelay);
}

void PanelShowUseItem::DestroyPanel() {
  if (destroyed_) return;
  destroyed_ = true;
  if (handleContent) EndPowerUp();
  // The panels above this one in its column come down a row.
  Object& self = GetObject();
  if (Object* column = self.Parent().Get()) {
    for (Object* child : column->ChildrenView()) {
      if (child == &self || !child->IsAlive()) continue;
      auto* other = child->GetComponentPtr<PanelShowUseItem>();
      if (!other || other->destroyed_) continue;
      if (other->numberSlot % 2 != numberSlot % 2 || other->numberSlot <= numberSlot) continue;
      other->numberSlot -= 2;
      other->DropToSlot();
    }
  }
  Retire(self);
}

void PanelShowUseItem::Retire(Object& panel) {
  for (engine::Component* c : panel.ComponentsView()) {
    if (c->IsAlive() && dynamic_cast<PanelShowUseItem*>(c)) engine::World::Get().Destroy(c->Self());
  }
  CopyPool::GiveBack(panel.Self());
}

void PanelShowUseItem::EndPowerUp() {
  Object* heroObject = Modules::mainCharacter.Get();
  auto* hero = heroObject ? heroObject->GetComponentPtr<HeroController>() : nullptr;
  if (!hero) return;  // the run is over by then
  switch (codeItemNow) {
    case TypeItems::sneaker: hero->RemovePowerItem(); break;
    case TypeItems::magnet: hero->RemoveMagnetItem(true); break;
    case TypeItems::xpoint: hero->RemoveXPointItem(); break;
    case TypeItems::hoverboard: hero->RemoveSkisItem(true); break;
    default: break;
  }
}

void PanelShowUseItem::DropToSlot() {
  auto* body = GetObject().GetComponentPtr<engine::UiBody>();
  if (!body) return;
  body->floorY = static_cast<float>(numberSlot / 2) * kRowHeight;
  body->AddForce(kDropForce);
}
