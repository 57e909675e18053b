// A clean engine with the animation phase installed for each test, a receiver component that
// records the animation events it is sent, and captured ANIM: log lines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"
#include "engine/core/frame.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "support/engine_test.h"

namespace vxanim {

inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Records "<object>.<method>[=arg]" for each event it takes. `hideOnBox` makes DeactiveBox hide
// the object, as the game's dialogs do.
class Receiver : public engine::ComponentT<Receiver> {
 public:
  const char* TypeName() const override { return "Receiver"; }
  bool hideOnBox = false;
  std::string tag;  // told apart from a second receiver on the same object

  void PlayAudioShow() { Note("PlayAudioShow"); }
  void DeactiveBox() {
    Note("DeactiveBox");
    if (hideOnBox) GetObject().SetActive(false);
  }
  void Hit() { Note("Hit"); }
  void Hide() {
    Note("Hide");
    GetObject().SetActive(false);
  }
  void HitInt(int v) { Note("HitInt=" + std::to_string(v)); }
  void HitFloat(float v) { Note("HitFloat=" + std::to_string(v)); }
  void HitText(const std::string& v) { Note("HitText=" + v); }

  static void RegisterMethods(engine::MethodTable<Receiver>& t) {
    t.Add("PlayAudioShow", &Receiver::PlayAudioShow);
    t.Add("DeactiveBox", &Receiver::DeactiveBox);
    t.Add("Hit", &Receiver::Hit);
    t.Add("Hide", &Receiver::Hide);
    t.Add("HitInt", &Receiver::HitInt);
    t.Add("HitFloat", &Receiver::HitFloat);
    t.Add("HitText", &Receiver::HitText);
  }

 private:
  void Note(const std::string& what) { Events().push_back(GetObject().Name() + tag + "." + what); }
};

class AnimTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Animation::Install();
    Events().clear();
    engine::SetLogSink([this](engine::LogLevel, std::string_view line) {
      if (line.rfind("ANIM:", 0) == 0) animLines_.emplace_back(line);
    });
  }
  void TearDown() override {
    EngineTest::TearDown();
    Events().clear();
  }
  static int Count(std::string_view event) {
    return static_cast<int>(std::count(Events().begin(), Events().end(), event));
  }
  const std::vector<std::string>& AnimLines() const { return animLines_; }

 private:
  std::vector<std::string> animLines_;
};

// A clip of `length` seconds moving the object itself from x = 0 to x = length (so the x
// position reads the playhead).
inline std::shared_ptr<engine::AnimationClip> Ramp(std::string name, float length,
                                                   engine::WrapMode wrap = engine::WrapMode::Loop) {
  auto clip = std::make_shared<engine::AnimationClip>(std::move(name), length, wrap);
  clip->AddTrack("", engine::TrackProperty::LocalPosition)
      .Key(0, engine::Vector3(0, 0, 0))
      .Key(length, engine::Vector3(length, 0, 0));
  return clip;
}

}  // namespace vxanim
