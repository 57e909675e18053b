// CopyPool and PooledCopy: copies of one template kept for reuse. What a run shows again and again
// (a power-up's timer panel, a "+N" label, a buy button, a rival's badge, a worn model) is copied
// once, then lent out and taken back, instead of copied and destroyed each time: a whole copy in a
// running frame would allocate.
// A pool owns its parking object, an inactive scene root that holds the copies waiting (so they
// are out of every walk of the containers the game shows them in). A copy lent out belongs to
// whatever it hangs under until it is given back; if that dies first (the hero destroyed at the
// return to the menu, a scene switch), the copy dies with it and the pool simply makes another.
// Lifetime: as long as its owner (a static of the game record, a page, the track generator). The
// parking object goes with its scene; the next take then starts a new one, so a pool never hands
// out a dead copy. Main thread only.
#pragma once

#include <string>

#include "engine/anim/canvas_group.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

// Marks a copy as lent by a pool and knows where it goes back. Its GiveBack is also a timed call,
// so a copy shown for a while (the labels, the badges) returns on its own, at the moment a delayed
// destroy would have removed it.
class PooledCopy : public engine::ComponentT<PooledCopy> {
 public:
  const char* TypeName() const override { return "PooledCopy"; }
  void VisitHandles(engine::HandleVisitor& v) override { v(park); }
  static void RegisterMethods(engine::MethodTable<PooledCopy>& t) { t.Add("GiveBack", &PooledCopy::GiveBack); }

  // Hidden and parked for the next take; destroyed when its pool's parking object is gone.
  void GiveBack() {
    engine::Object& self = GetObject();
    CancelInvoke("GiveBack");
    engine::Object* parking = park.Get();
    if (!parking) {
      engine::Destroy(self.Self());
      return;
    }
    self.SetActive(false);
    if (self.ParentPtr() != parking) self.SetParent(park, false);
  }

  // True while `copy` waits in its pool: a handle kept to it from its last use (a coin flying to a
  // magnet taken off) must read it as gone.
  static bool IsParked(const engine::Object& copy) {
    const PooledCopy* pooled = copy.GetComponentPtr<PooledCopy>();
    return pooled && !pooled->park.IsNull() && copy.Parent() == pooled->park;
  }

  engine::Handle<engine::Object> park;
};

class CopyPool {
 public:
  // Parked copies of `source` until `count` wait; made outside running play, where the pool's
  // template is first known. A pool follows one template: another one empties it.
  // `wake`: the copies are made active and parked at once, so their Awake (and the room it makes)
  // happens here rather than at their first take; only for templates whose waking shows, plays or
  // draws nothing (interface pieces). Otherwise a copy wakes at its first take, as a new copy would.
  void Fill(engine::Handle<engine::Object> source, int count, bool wake = false) {
    if (!Ready(source)) return;
    while (Parked() < count) MakeCopy(wake);
  }

  // An active copy of `source`, the last child of `parent` (a root when null), with the
  // template's local placement and looks, as a fresh copy would have them: a parked copy when one
  // waits, else a new one. Null only without a template.
  engine::Handle<engine::Object> Take(engine::Handle<engine::Object> source, engine::Handle<engine::Object> parent) {
    if (!Ready(source)) return {};
    engine::Object* parking = park_.Get();
    if (parking->ChildCount() == 0) MakeCopy();
    engine::Object* copy = parking->ChildrenView().back();
    // Inactive while it moves: a kept handle may have switched a parked copy on.
    copy->SetActive(false);
    copy->SetParent(parent, false);
    const engine::Object* from = source.Get();
    ResetFrom(*copy, *from);
    // Active last, so everything that wakes on activation (the animator's return to its first
    // state, OnEnable) sees the template's state, as in a fresh copy.
    copy->SetActive(from->ActiveSelf());
    return copy->Self();
  }

  // Back to the pool `copy` came from (any pool), or destroyed when it came from none.
  static void GiveBack(engine::Handle<engine::Object> copy) {
    engine::Object* o = copy.Get();
    if (!o) return;
    if (auto* pooled = o->GetComponentPtr<PooledCopy>()) {
      pooled->GiveBack();
    } else {
      engine::Destroy(copy);
    }
  }

  // Copies waiting to be taken.
  int Parked() const {
    const engine::Object* parking = park_.Get();
    return parking ? parking->ChildCount() : 0;
  }
  // For the owner's VisitHandles.
  void VisitHandles(engine::HandleVisitor& v) {
    v(source_);
    v(park_);
  }
  engine::Handle<engine::Object> Source() const { return source_; }
  engine::Handle<engine::Object> Park() const { return park_; }

  // The template's local placement, active flags below the root, rectangles below the root,
  // group alphas, colours, bar fills and interface bodies, copied onto `copy` object by object
  // (both trees in child order). That is everything a copy's animations and its use change.
  static void ResetFrom(engine::Object& copy, const engine::Object& from) {
    copy.SetLocalPosition(from.LocalPosition());
    copy.SetLocalRotation(from.LocalRotation());
    copy.SetLocalScale(from.LocalScale());
    ResetLooks(copy, from);
    ResetChildren(copy, from);
  }

 private:
  static void ResetChildren(engine::Object& copy, const engine::Object& from) {
    const auto& mine = copy.ChildrenView();
    const auto& theirs = from.ChildrenView();
    const size_t n = mine.size() < theirs.size() ? mine.size() : theirs.size();
    for (size_t i = 0; i < n; ++i) {
      engine::Object& c = *mine[i];
      const engine::Object& f = *theirs[i];
      c.SetLocalPosition(f.LocalPosition());
      c.SetLocalRotation(f.LocalRotation());
      c.SetLocalScale(f.LocalScale());
      auto* rect = c.GetComponentPtr<engine::RectTransform>();
      const auto* rectFrom = f.GetComponentPtr<engine::RectTransform>();
      if (rect && rectFrom) {
        rect->anchoredPosition = rectFrom->anchoredPosition;
        rect->sizeDelta = rectFrom->sizeDelta;
      }
      if (c.ActiveSelf() != f.ActiveSelf()) c.SetActive(f.ActiveSelf());
      ResetLooks(c, f);
      ResetChildren(c, f);
    }
  }

  static void ResetLooks(engine::Object& copy, const engine::Object& from) {
    auto* group = copy.GetComponentPtr<engine::CanvasGroup>();
    const auto* groupFrom = from.GetComponentPtr<engine::CanvasGroup>();
    if (group && groupFrom) group->alpha = groupFrom->alpha;
    auto* image = copy.GetComponentPtr<engine::Image>();
    const auto* imageFrom = from.GetComponentPtr<engine::Image>();
    if (image && imageFrom) {
      image->SetEnabled(imageFrom->Enabled());
      image->SetColor(imageFrom->GetColor());
      image->SetFillAmount(imageFrom->FillAmount());
    }
    auto* text = copy.GetComponentPtr<engine::Text>();
    const auto* textFrom = from.GetComponentPtr<engine::Text>();
    if (text && textFrom) text->SetColor(textFrom->GetColor());
    auto* body = copy.GetComponentPtr<engine::UiBody>();
    const auto* bodyFrom = from.GetComponentPtr<engine::UiBody>();
    if (body && bodyFrom) {
      body->velocity = bodyFrom->velocity;
      body->floorY = bodyFrom->floorY;
    }
  }

  // True with a live parking object for `source`; a new template or a parking object gone with
  // its scene starts the pool again (the copies went with it).
  bool Ready(engine::Handle<engine::Object> source) {
    engine::Object* from = source.Get();
    if (!from) return false;
    if (!(source == source_) || park_.IsNull()) {
      if (engine::Object* old = park_.Get(); old && !(source == source_)) engine::Destroy(old->Self());
      source_ = source;
      park_ = engine::CreateObject("Pool" + from->Name());
      park_->SetActive(false);
    }
    return true;
  }

  // Without `wake`, a copy made straight under the inactive parking object: nothing in it wakes
  // until its first take, which then runs it as the template's copy would run on creation.
  void MakeCopy(bool wake = false) {
    engine::Handle<engine::Object> copy = wake ? engine::Instantiate(source_) : engine::Instantiate(source_, park_);
    copy->AddComponent<PooledCopy>()->park = park_;
    copy->SetActive(false);
    if (wake) copy->SetParent(park_, false);
  }

  engine::Handle<engine::Object> source_;
  engine::Handle<engine::Object> park_;
};
