// A clean engine and physics world for each test, the content's layer names, builders for the
// few shapes the tests use, and a component that writes every contact and trigger event it
// hears into one shared log.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/frame.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "support/engine_test.h"

namespace vxtest {

inline constexpr int kTerrain = 8;
inline constexpr int kBarrier = 9;
inline constexpr int kHero = 10;

struct Heard {
  std::string line;  // "<receiver object>:<Event>:<other object>"
  engine::Contact contact;
  std::string receiver;
};

inline std::vector<Heard>& EventLog() {
  static std::vector<Heard> log;
  return log;
}

// Writes each event it hears into EventLog(); optional actions run on enters.
class Listener : public engine::ComponentT<Listener> {
 public:
  std::function<void(const engine::Contact&)> onEnter;
  const char* TypeName() const override { return "Listener"; }
  void OnContactEnter(const engine::Contact& c) override { Note("ContactEnter", c, true); }
  void OnContactStay(const engine::Contact& c) override { Note("ContactStay", c, false); }
  void OnContactExit(const engine::Contact& c) override { Note("ContactExit", c, false); }
  void OnTriggerEnter(const engine::Contact& c) override { Note("TriggerEnter", c, true); }
  void OnTriggerStay(const engine::Contact& c) override { Note("TriggerStay", c, false); }
  void OnTriggerExit(const engine::Contact& c) override { Note("TriggerExit", c, false); }

 private:
  void Note(const char* what, const engine::Contact& c, bool enter) {
    engine::Object* other = c.otherObject.Get();
    const std::string me = GetObject().Name();
    EventLog().push_back({me + ":" + what + ":" + (other ? other->Name() : std::string("<dead>")), c, me});
    if (enter && onEnter) onEnter(c);
  }
};

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EventLog().clear();
    engine::World& w = engine::World::Get();
    w.SetLayerName(kTerrain, "RNX-Terrain");
    w.SetLayerName(kBarrier, "RNX-Barrier");
    w.SetLayerName(kHero, "RNX-Hero");
    engine::Physics::Install();
  }
  void TearDown() override {
    EngineTest::TearDown();
    EventLog().clear();
  }

  // A unit box sized by its object's scale, as content builds gameplay colliders.
  static engine::Handle<engine::Object> Box(const std::string& name, const engine::Vector3& position,
                                            const engine::Vector3& size, int layer = 0,
                                            engine::Handle<engine::Object> parent = {}) {
    auto o = engine::CreateObject(name, parent);
    o->SetLayer(layer);
    o->SetPosition(position);
    o->SetLocalScale(size);
    o->AddComponent<engine::BoxCollider>();
    o->AddComponent<Listener>();
    return o;
  }
  static engine::Handle<engine::Object> Trigger(const std::string& name, const engine::Vector3& position,
                                                const engine::Vector3& size, int layer = 0) {
    auto o = Box(name, position, size, layer);
    o->GetComponent<engine::BoxCollider>()->isTrigger = true;
    return o;
  }
  static engine::Body* AddBody(engine::Handle<engine::Object> o) { return o->AddComponent<engine::Body>(); }

  // A dynamic unit box resting (or to rest) with its centre at `position`.
  static engine::Handle<engine::Object> BodyBox(const std::string& name, const engine::Vector3& position,
                                                const engine::Vector3& size = {1, 1, 1}, int layer = kHero) {
    auto o = Box(name, position, size, layer);
    AddBody(o);
    return o;
  }

  static std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const Heard& h : EventLog()) out.push_back(h.line);
    return out;
  }
  static std::vector<std::string> TakeLines() {
    std::vector<std::string> out = Lines();
    EventLog().clear();
    return out;
  }
  static int Count(const std::string& line) {
    int n = 0;
    for (const Heard& h : EventLog()) n += h.line == line ? 1 : 0;
    return n;
  }
  static int CountFor(const std::string& receiver) {
    int n = 0;
    for (const Heard& h : EventLog()) n += h.receiver == receiver ? 1 : 0;
    return n;
  }
};

}  // namespace vxtest
