#include "engine/anim/animation.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/frame.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {
namespace anim_detail {

// The advancing components in creation order. Entries never move during a walk: a removal
// leaves a hole and an addition waits in `pending_`, both settled before the next walk.
class Registry {
 public:
  static Registry& Get() {
    static Registry r = [] {
      // Sized for a scene's animated parts, so copies made in frames do not grow the lists.
      Registry made;
      made.list_.reserve(1024);
      made.pending_.reserve(256);
      return made;
    }();
    return r;
  }

  void Add(Animated& a) {
    if (a.listIndex_ != Animated::kNotListed) return;
    a.listIndex_ = Animated::kPending;
    pending_.push_back(&a);
  }

  void Remove(Animated& a) {
    if (a.listIndex_ == Animated::kNotListed) return;
    if (a.listIndex_ == Animated::kPending) {
      pending_.erase(std::find(pending_.begin(), pending_.end(), &a));
    } else {
      list_[a.listIndex_] = nullptr;
      holes_ = true;
    }
    a.listIndex_ = Animated::kNotListed;
  }

  void AdvanceAll() {
    Settle();
    const size_t n = list_.size();
    for (size_t i = 0; i < n; ++i) {
      Animated* a = list_[i];
      // Re-checked at each turn: an earlier one's event may have disabled or destroyed it.
      if (!a || !a->IsAlive() || !a->IsActiveAndEnabled() || !a->Started()) continue;
      a->Advance();
    }
    Settle();
  }

  size_t Count() {
    Settle();
    return list_.size();
  }

 private:
  void Settle() {
    bool changed = false;
    if (holes_) {
      list_.erase(std::remove(list_.begin(), list_.end(), nullptr), list_.end());
      holes_ = false;
      changed = true;
    }
    if (!pending_.empty()) {
      std::sort(pending_.begin(), pending_.end(),
                [](const Animated* x, const Animated* y) { return x->Sequence() < y->Sequence(); });
      for (Animated* a : pending_) {
        auto at = std::upper_bound(list_.begin(), list_.end(), a->Sequence(),
                                   [](uint64_t s, const Animated* x) { return s < x->Sequence(); });
        list_.insert(at, a);
      }
      pending_.clear();
      changed = true;
    }
    if (!changed) return;
    for (size_t i = 0; i < list_.size(); ++i) list_[i]->listIndex_ = i;
  }

  std::vector<Animated*> list_;
  std::vector<Animated*> pending_;
  bool holes_ = false;
};

void Animated::OnEnable() {
  Registry::Get().Add(*this);
  OnAnimEnable();
}

void Animated::OnDisable() {
  Registry::Get().Remove(*this);
  OnAnimDisable();
}

void Animated::Start() { started_ = true; }

void Animated::OnDestroy() { Registry::Get().Remove(*this); }

namespace {

class ActivationObserver final : public WorldObserver {
 public:
  void OnActivated(Object& o) override {
    ForEachAnimated(o, [](Animated& a) { a.OnObjectActivated(); });
  }
  void OnDeactivated(Object& o) override {
    ForEachAnimated(o, [](Animated& a) { a.OnObjectDeactivated(); });
  }

 private:
  template <class Fn>
  static void ForEachAnimated(Object& o, Fn fn) {
    const size_t n = o.ComponentsView().size();
    for (size_t i = 0; i < n && i < o.ComponentsView().size(); ++i) {
      Component* c = o.ComponentsView()[i];
      if (!c->IsAlive()) continue;
      if (auto* a = dynamic_cast<Animated*>(c)) fn(*a);
    }
  }
};

}  // namespace

void EnsureObserver() {
  static ActivationObserver observer;
  static bool added = false;
  if (added) return;
  added = true;
  World::Get().AddObserver(&observer);
}

}  // namespace anim_detail

void Animation::Install() {
  anim_detail::EnsureObserver();
  Frame::Hooks().clips = [] { AdvanceAll(); };
}

void Animation::AdvanceAll() { anim_detail::Registry::Get().AdvanceAll(); }

size_t Animation::ListedCount() { return anim_detail::Registry::Get().Count(); }

}  // namespace engine
