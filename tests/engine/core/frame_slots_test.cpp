// The order inside the frame's phases comes from the frame's named slots, not from the order in
// which modules were installed, and a module torn down clears only its own slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/core/frame.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/net/web.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui.h"
#include "support/engine_test.h"

namespace {

using engine::FrameHooks;

class FrameSlotsTest : public vxtest::EngineTest {};

// Every slot of the frame, by name, for recording and for comparing installs.
struct Slot {
  const char* name;
  std::function<void()> FrameHooks::*hook;
};
const std::vector<Slot>& VoidSlots() {
  // clang-format off
  static const std::vector<Slot> slots = {
      {"platformEvents", &FrameHooks::platformEvents}, {"inputFeed", &FrameHooks::inputFeed},
      {"scriptedInput", &FrameHooks::scriptedInput},   {"keyDelivery", &FrameHooks::keyDelivery},
      {"uiTick", &FrameHooks::uiTick},                 {"serviceEvents", &FrameHooks::serviceEvents},
      {"socialEvents", &FrameHooks::socialEvents},     {"webPoll", &FrameHooks::webPoll},
      {"uiBodies", &FrameHooks::uiBodies},
      {"physicsStep", &FrameHooks::physicsStep},       {"dispatch", &FrameHooks::dispatch},
      {"clips", &FrameHooks::clips},                   {"particles", &FrameHooks::particles},
      {"audio", &FrameHooks::audio},                   {"render", &FrameHooks::render},
      {"capture", &FrameHooks::capture},
  };
  // clang-format on
  return slots;
}

std::vector<std::string> SetSlots() {
  const FrameHooks& hooks = engine::Frame::Hooks();
  std::vector<std::string> set;
  for (const Slot& s : VoidSlots()) {
    if (hooks.*(s.hook)) set.push_back(s.name);
  }
  if (hooks.backKey) set.push_back("backKey");
  return set;
}

TEST_F(FrameSlotsTest, SlotsRunInTheFrameOrderWhateverOrderTheyWereSet) {
  std::vector<std::string> order;
  FrameHooks& hooks = engine::Frame::Hooks();
  // Set in reverse of the frame order, so an order taken from setting would show.
  for (auto it = VoidSlots().rbegin(); it != VoidSlots().rend(); ++it) {
    hooks.*(it->hook) = [&order, name = it->name] { order.push_back(name); };
  }
  hooks.backKey = [&order] {
    order.push_back("backKey");
    return true;
  };
  engine::Frame::QueueBackPress();
  engine::Frame::Run(0.02f);  // exactly one fixed step
  EXPECT_EQ(order,
            (std::vector<std::string>{"platformEvents", "inputFeed", "scriptedInput", "keyDelivery", "uiTick",
                                      "backKey", "serviceEvents", "socialEvents", "webPoll", "uiBodies", "physicsStep",
                                      "dispatch", "clips", "particles", "audio", "render", "capture"}));
}

// The modules the game installs at start-up, each through its own install call.
using Install = void (*)();
engine::InputScript& Player() {
  static engine::InputScript player;
  return player;
}
const std::vector<Install>& Installs() {
  static const std::vector<Install> installs = {
      [] { Player().InstallFrameHook(); },
      [] { engine::Input::InstallFrameHook(); },
      [] { engine::Ui::InstallFrameHook(); },
      [] { engine::Animation::Install(); },
      [] { engine::ParticleSystem::InstallFrameHook(); },
      [] { engine::Physics::Install(); },
      [] { engine::Audio::Install(); },
      [] { engine::Web::Install(); },
  };
  return installs;
}

// A key queued by the script in a frame is readable in that frame's Update only when key
// delivery runs after the script: the order that chaining by install order used to get wrong.
class KeyWatcher : public engine::ComponentT<KeyWatcher> {
 public:
  const char* TypeName() const override { return "KeyWatcher"; }
  void Update() override {
    if (engine::Input::KeyPressed(engine::Key::Left)) seenAtFrame = engine::Time::FrameCount();
  }
  int64_t seenAtFrame = -1;
};

int64_t FrameKeySeen(const std::vector<Install>& order) {
  vxtest::ResetProcess();
  for (Install install : order) install();
  engine::InputEvent key;
  key.time = 0;
  key.verb = engine::InputVerb::Key;
  key.key = engine::Key::Left;
  Player().Load({key});
  auto watcher = engine::CreateObject("Watcher")->AddComponent<KeyWatcher>();
  vxtest::Frames(2);
  return watcher->seenAtFrame;
}

TEST_F(FrameSlotsTest, InstallingModulesInAnotherOrderGivesTheSameFrame) {
  const std::vector<Install> forward = Installs();
  const std::vector<Install> backward(forward.rbegin(), forward.rend());
  for (Install install : forward) install();
  const std::vector<std::string> slotsForward = SetSlots();
  vxtest::ResetProcess();
  for (Install install : backward) install();
  EXPECT_EQ(SetSlots(), slotsForward);
  EXPECT_EQ(FrameKeySeen(forward), 1) << "a scripted key is read in the frame that delivered it";
  EXPECT_EQ(FrameKeySeen(backward), 1) << "... whichever module was installed first";
  engine::Web::Shutdown();
}

TEST_F(FrameSlotsTest, InstallingTwiceChangesNothing) {
  for (Install install : Installs()) install();
  const std::vector<std::string> once = SetSlots();
  for (Install install : Installs()) install();
  EXPECT_EQ(SetSlots(), once);
  engine::Web::Shutdown();
}

struct TeardownCase {
  const char* module;
  Install teardown;
  std::vector<std::string> cleared;
};

TEST_F(FrameSlotsTest, TearingOneModuleDownLeavesTheOthersSlots) {
  const std::vector<TeardownCase> cases = {
      {"keys", [] { engine::Input::UninstallFrameHook(); }, {"keyDelivery"}},
      {"script", [] { engine::InputScript::UninstallFrameHook(); }, {"scriptedInput"}},
      {"ui", [] { engine::Ui::UninstallFrameHook(); }, {"uiTick", "uiBodies", "backKey"}},
      {"web", [] { engine::Web::Shutdown(); }, {"webPoll"}},
  };
  for (const TeardownCase& c : cases) {
    vxtest::ResetProcess();
    for (Install install : Installs()) install();
    std::vector<std::string> expected;
    for (const std::string& s : SetSlots()) {
      if (std::find(c.cleared.begin(), c.cleared.end(), s) == c.cleared.end()) expected.push_back(s);
    }
    c.teardown();
    EXPECT_EQ(SetSlots(), expected) << c.module;
  }
  engine::Web::Shutdown();
}

}  // namespace
