// A clean engine for each test, a shared trace of callbacks, and a component that records
// every lifecycle callback into it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/frame.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/internal/timed_calls.h"
#include "engine/core/world.h"
#include "support/clean_engine.h"

namespace vxtest {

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
  static void RegisterMethods(engine::MethodTable<Recorder>& t) {
    t.Add("Ping", &Recorder::Ping);
    t.Add("PingInt", &Recorder::PingInt);
  }

 private:
  void Note(const std::string& what) { Trace().push_back(GetObject().Name() + "." + what); }
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    vxtest::CleanEngineCore();
    Trace().clear();
  }
  static void RunFrames(int n) {
    for (int i = 0; i < n; ++i) engine::Frame::Run(1.0f / 60.0f);
  }
  static std::vector<std::string> TakeTrace() {
    std::vector<std::string> t;
    t.swap(Trace());
    return t;
  }
};

}  // namespace vxtest
