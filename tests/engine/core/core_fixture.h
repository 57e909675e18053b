// A clean engine for each test, a shared trace of callbacks, and a component that records
// every lifecycle callback into it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/frame.h"
#include "engine/core/internal/timed_calls.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "support/engine_test.h"

namespace vxtest {

// The static sits inside an inline function, so all the test files that include this header share
// one vector, built at the first call. Plain TEST cases do not empty it; CoreTest does so through
// Clean.
inline std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}

// Records "<object name>.<Callback>" for every callback it receives.
class Recorder : public engine::ComponentT<Recorder> {
 public:
  const char* TypeName() const override { return "Recorder"; }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Ping() { Note("Ping"); }
  void PingInt(int v) { Note("PingInt" + std::to_string(v)); }
  // The strings are the names that Invoke and IsInvoking take, as in Invoke("Ping", 0.1f).
  static void RegisterMethods(engine::MethodTable<Recorder>& t) {
    t.Add("Ping", &Recorder::Ping);
    t.Add("PingInt", &Recorder::PingInt);
  }

 private:
  void Note(const std::string& what) { Trace().push_back(GetObject().Name() + "." + what); }
};

class CoreTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Trace().clear();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Trace().clear();
  }
  static std::vector<std::string> TakeTrace() {
    std::vector<std::string> t;
    t.swap(Trace());
    return t;
  }
};

}  // namespace vxtest
