// Input tests: a clean engine with the game's input chain (script, key delivery, UI tick) on the
// frame's input hook, a screen of a chosen size and a touch area over the whole screen that
// records every touch it hears with the frame that delivered it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/frame.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "support/engine_test.h"

namespace vxtest {

struct HeardTouch {
  char phase = '?';  // 'd' down, 'm' move, 'u' up, 'h' held
  engine::Vector2 position{0, 0};
  double timestamp = 0;
  int64_t frame = 0;
};

class InputTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Device::SetScreenSize(480, 800);
  }

  // The chain as the game builds it: script, keys, then the UI's tick.
  void InstallChain() {
    script_.InstallFrameHook();
    engine::Input::InstallFrameHook();
    engine::Ui::InstallFrameHook();
  }
  // Parses `text` (failing the test on an error) into the player and installs the chain.
  void Play(const std::string& text) {
    engine::InputScriptParse p = engine::ParseInputScript(text, "test.txt");
    ASSERT_EQ(p.error, "");
    script_.Load(std::move(p.events));
    InstallChain();
  }
  // A canvas with one touch area stretched over the whole screen.
  void MakeScreenTouchArea(bool recordHeld = false) {
    canvas_ = engine::CreateObject("Canvas");
    canvas_->AddComponent<engine::Canvas>();
    auto area = engine::CreateObject("Area", canvas_);
    area->AddComponent<engine::RectTransform>()->Stretch();
    area->AddComponent<engine::Image>();
    auto* t = area->AddComponent<engine::TouchArea>();
    auto rec = [this](char phase) {
      return [this, phase](const engine::PointerEvent& e) {
        heard_.push_back({phase, e.position, e.timestamp, engine::Time::FrameCount()});
      };
    };
    t->OnDown(rec('d'));
    t->OnMove(rec('m'));
    t->OnUp(rec('u'));
    if (recordHeld) t->OnHeld(rec('h'));
  }
  // The touches heard, as phase letters ("dmmu").
  std::string Phases() const {
    std::string s;
    for (const HeardTouch& h : heard_) s += h.phase;
    return s;
  }

  engine::InputScript script_;
  engine::Handle<engine::Object> canvas_;
  std::vector<HeardTouch> heard_;
};

}  // namespace vxtest
