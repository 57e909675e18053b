// Keys: pressed for exactly the frame whose input phase delivered them, from the queue that SDL
// and the script feed; desktop keys map to the game's keys and the back press.
#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/input/input_sdl.h"
#include "input_fixture.h"

namespace {

using engine::Input;
using engine::Key;

// Records, in Update, which keys read as pressed each frame.
class KeyReader : public engine::ComponentT<KeyReader> {
 public:
  const char* TypeName() const override { return "KeyReader"; }
  void Update() override {
    // Names are joined in the order of the list below, not in queue order: Space queued before Up
    // still gives "upspace".
    std::string s;
    for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Space}) {
      if (Input::KeyPressed(k)) s += engine::KeyName(k);
    }
    // An empty string is recorded too, so entry i of the list belongs to frame i + 1 of the test.
    frames->push_back(s);
  }
  // Not owned. Update writes through it without a check, so it must be set before the first frame
  // runs.
  std::vector<std::string>* frames = nullptr;
};

class Keys : public vxtest::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    auto o = engine::CreateObject("Reader");
    o->AddComponent<KeyReader>()->frames = &frames_;
  }
  std::vector<std::string> frames_;
};

TEST_F(Keys, AQueuedKeyIsPressedInUpdateOfTheNextFrameOnlyThen) {
  InstallChain();
  Input::QueueKey(Key::Left);
  engine::Frame::Run(1.0f / 60);
  engine::Frame::Run(1.0f / 60);
  Input::QueueKey(Key::Space);
  Input::QueueKey(Key::Up);
  engine::Frame::Run(1.0f / 60);
  engine::Frame::Run(1.0f / 60);
  EXPECT_EQ(frames_, (std::vector<std::string>{"left", "", "upspace", ""}));
  EXPECT_FALSE(Input::KeyPressed(Key::Space));
}

TEST_F(Keys, TwoPressesOfOneKeyBeforeAFrameAreTwoFramesPressed) {
  InstallChain();
  Input::QueueKey(Key::Right);
  Input::QueueKey(Key::Right);
  Input::QueueKey(Key::Down);
  Frames(3);
  EXPECT_EQ(frames_, (std::vector<std::string>{"rightdown", "right", ""}));
}

TEST_F(Keys, AKeyQueuedDuringUpdateWaitsForTheNextFrameAndEveryReaderSeesTheSameFrame) {
  // A second reader queues a key in its Update (a bot would); the first reader must not see it
  // this frame and the second must not see it only this frame either.
  class Queuer : public engine::ComponentT<Queuer> {
   public:
    const char* TypeName() const override { return "Queuer"; }
    void Update() override {
      if (engine::Time::FrameCount() == 1) Input::QueueKey(Key::Up);
      sawUp->push_back(Input::KeyPressed(Key::Up));
    }
    std::vector<bool>* sawUp = nullptr;
  };
  std::vector<bool> sawUp;
  engine::CreateObject("Queuer")->AddComponent<Queuer>()->sawUp = &sawUp;
  InstallChain();
  Frames(3);
  EXPECT_EQ(frames_, (std::vector<std::string>{"", "up", ""}));
  EXPECT_EQ(sawUp, (std::vector<bool>{false, true, false}));
}

struct SdlKeyCase {
  SDL_Keycode sym;
  const char* pressed;  // the key names pressed in the next frame, "" for none
  int backPresses;
};
void PrintTo(const SdlKeyCase& c, std::ostream* os) { *os << "keycode " << c.sym; }

// Keys is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second ::testing::Test base.
class SdlKeys : public Keys, public ::testing::WithParamInterface<SdlKeyCase> {};

// Counts back presses that reach components.
class BackCounter : public engine::ComponentT<BackCounter> {
 public:
  const char* TypeName() const override { return "BackCounter"; }
  bool OnBackKey() override {
    ++*count;
    return true;
  }
  // Points at a local of the test, so no frame may run once that local is gone.
  int* count = nullptr;
};

// The event starts zeroed, then gets its type, keycode and repeat. SDL sets repeat to nonzero for
// the extra key-down events it sends while a key is held.
SDL_Event KeyDown(SDL_Keycode sym, int repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.repeat = static_cast<Uint8>(repeat);
  return e;
}

// The second frame shows that the press does not last. The back count is read after both frames,
// so a back press delivered twice would show as 2.
TEST_P(SdlKeys, MapToTheGameKeysOrTheBackPress) {
  int backs = 0;
  engine::CreateObject("Back")->AddComponent<BackCounter>()->count = &backs;
  InstallChain();
  engine::HandleSdlKeyEvent(KeyDown(GetParam().sym));
  engine::Frame::Run(1.0f / 60);
  engine::Frame::Run(1.0f / 60);
  EXPECT_EQ(frames_, (std::vector<std::string>{GetParam().pressed, ""}));
  EXPECT_EQ(backs, GetParam().backPresses);
}

// Escape and SDLK_AC_BACK expect an empty key name along with one back press: a key that goes back
// must not also read as a game key.
INSTANTIATE_TEST_SUITE_P(Table, SdlKeys,
                         ::testing::Values(SdlKeyCase{SDLK_LEFT, "left", 0}, SdlKeyCase{SDLK_a, "left", 0},
                                           SdlKeyCase{SDLK_RIGHT, "right", 0}, SdlKeyCase{SDLK_d, "right", 0},
                                           SdlKeyCase{SDLK_UP, "up", 0}, SdlKeyCase{SDLK_w, "up", 0},
                                           SdlKeyCase{SDLK_DOWN, "down", 0}, SdlKeyCase{SDLK_s, "down", 0},
                                           SdlKeyCase{SDLK_SPACE, "space", 0}, SdlKeyCase{SDLK_ESCAPE, "", 1},
                                           SdlKeyCase{SDLK_AC_BACK, "", 1}, SdlKeyCase{SDLK_RETURN, "", 0},
                                           SdlKeyCase{SDLK_q, "", 0}));

TEST_F(Keys, SdlKeyRepeatsAndReleasesAreNotPresses) {
  int backs = 0;
  engine::CreateObject("Back")->AddComponent<BackCounter>()->count = &backs;
  InstallChain();
  engine::HandleSdlKeyEvent(KeyDown(SDLK_LEFT, 1));
  engine::HandleSdlKeyEvent(KeyDown(SDLK_ESCAPE, 1));
  // Built as a press and then turned into a release, so it carries a keycode that would read as
  // "right" if the handler ignored the event type.
  SDL_Event up = KeyDown(SDLK_RIGHT);
  up.type = SDL_KEYUP;
  engine::HandleSdlKeyEvent(up);
  engine::Frame::Run(1.0f / 60);
  EXPECT_EQ(frames_, (std::vector<std::string>{""}));
  EXPECT_EQ(backs, 0);
}

}  // namespace
