// Tests of the main page's views, run dialogs, banners and result pages: a clean engine with the
// animation phase and the UI touch state reset, the localisation table built, a 540 × 960 screen,
// and helpers to reach objects by child path and to find a widget's centre on the screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/component.h"
#include "engine/core/frame.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "game/ui/all_languages.h"
#include "support/engine_test.h"

namespace vxviews {

inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Takes the events the views' clips send, as the game's components will, and notes them.
class EventSink : public engine::ComponentT<EventSink> {
 public:
  const char* TypeName() const override { return "EventSink"; }
  void UpdateValueCount() {
    Events().push_back("UpdateValueCount@" + std::to_string(engine::Time::UnscaledTimeSinceStart()));
  }
  void DeactiveBox() { Events().push_back("DeactiveBox"); }
  void PlayAudioShow() { Events().push_back("PlayAudioShow"); }
  static void RegisterMethods(engine::MethodTable<EventSink>& t) {
    t.Add("UpdateValueCount", &EventSink::UpdateValueCount);
    t.Add("DeactiveBox", &EventSink::DeactiveBox);
    t.Add("PlayAudioShow", &EventSink::PlayAudioShow);
  }
};

inline int Count(std::string_view prefix) {
  return static_cast<int>(
      std::count_if(Events().begin(), Events().end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

class ViewsTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Animation::Install();
    Events().clear();
    ASSERT_TRUE(AllLanguages::Build().empty());
    engine::Device::SetScreenSize(540, 960);
  }
  void TearDown() override {
    EngineTest::TearDown();
    Events().clear();
  }
};

// root/child[i]/child[j]...; null when a step is missing.
inline engine::Handle<engine::Object> ChildAt(engine::Handle<engine::Object> root, std::initializer_list<int> path) {
  engine::Handle<engine::Object> o = root;
  for (int i : path) {
    if (!o || i >= o->ChildCount()) return {};
    o = o->Child(i);
  }
  return o;
}
// root/"a"/"b"... by names; null when a step is missing.
inline engine::Handle<engine::Object> ChildNamed(engine::Handle<engine::Object> root,
                                                 std::initializer_list<const char*> path) {
  engine::Handle<engine::Object> o = root;
  for (const char* name : path) {
    if (!o) return {};
    o = o->FindChild(name);
  }
  return o;
}

// The screen point at the centre of an object's rectangle.
inline engine::Vector2 CentreOnScreen(const engine::Object& o) {
  const engine::ui::Frame f = engine::ui::FrameOf(o);
  return f.toScreen.Apply({(f.rect.xMin + f.rect.xMax) / 2, (f.rect.yMin + f.rect.yMax) / 2});
}

}  // namespace vxviews
