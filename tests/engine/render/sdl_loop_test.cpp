// The sdl backend's frame loop: platform events become engine events in phase 2 — quit, a
// resize that the next frame's screen size shows, a return to the foreground — and a run
// stops at its frame limit.
#include <SDL.h>
#include <gtest/gtest.h>

#include "case_name.h"

#include "engine/platform/sdl/sdl_loop.h"
#include "render_fixture.h"

namespace vxtest {
namespace {

// Sends events through SDL's own queue, runs frames and then checks engine state, so the path
// under test is the one a real platform event takes. The fixture builds a new loop on the GL
// window and renderer for each test; tests that call Frame::Run themselves rely on that loop
// existing. The listener component reports through this counter, which SetUp puts back to zero.
int gResumes = 0;

class ResumeCounter : public engine::ComponentT<ResumeCounter> {
 public:
  const char* TypeName() const override { return "ResumeCounter"; }
  void OnApplicationResume() override { ++gResumes; }
};

class SdlLoopTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    loop_ = std::make_unique<engine::SdlLoop>(*window_, *renderer_);
    gResumes = 0;
  }
  void TearDown() override {
    // The loop was built on the base fixture's window and renderer, so it has to go before the
    // base tears down.
    loop_.reset();
    GlTest::TearDown();
  }
  static void Push(uint32_t type, uint8_t windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union; for events of other types the default 0 lands in an already zeroed
    // value and changes nothing.
    e.window.event = windowEvent;
    // A failed ASSERT leaves only Push: the calling test goes on with the failure recorded.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  std::unique_ptr<engine::SdlLoop> loop_;
};

TEST_F(SdlLoopTest, QuitEndsTheRunAfterThatFrame) {
  Push(SDL_QUIT);
  // No frame limit is set, so only the quit event can end this run.
  EXPECT_EQ(loop_->Run({-1, -1}), 1);
  EXPECT_TRUE(engine::Frame::QuitRequested());
}

TEST_F(SdlLoopTest, ARunStopsAtItsFrameLimit) { EXPECT_EQ(loop_->Run({3, -1}), 3); }

TEST_F(SdlLoopTest, TearingTheLoopDownLeavesTheOtherModulesSlots) {
  engine::FrameHooks& hooks = engine::Frame::Hooks();
  int calls = 0;
  hooks.keyDelivery = [&calls] { ++calls; };
  hooks.uiTick = [&calls] { ++calls; };
  loop_.reset();
  EXPECT_FALSE(hooks.platformEvents);
  EXPECT_FALSE(hooks.render);
  ASSERT_TRUE(hooks.keyDelivery) << "the loop cleared a slot it did not set";
  ASSERT_TRUE(hooks.uiTick);
  engine::Frame::Run(1.0f / 60.0f);
  EXPECT_EQ(calls, 2);
}

TEST_F(SdlLoopTest, AResizeShowsInTheScreenSize) {
  // The two sides differ, so swapped width and height would show.
  SDL_SetWindowSize(window_->Native(), 100, 120);
  engine::Frame::Run(1.0f / 60.0f);
  EXPECT_EQ(engine::Device::ScreenWidth(), 100);
  EXPECT_EQ(engine::Device::ScreenHeight(), 120);
}

struct ResumeCase {
  const char* name;
  uint32_t type;
  uint8_t windowEvent;
  int resumes;
};
void PrintTo(const ResumeCase& c, std::ostream* os) { *os << c.name; }

class Resume : public SdlLoopTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(Resume, ComesBackAsOnApplicationResumeInTheSameFrame) {
  engine::CreateObject("Listener")->AddComponent<ResumeCounter>();
  Push(GetParam().type, GetParam().windowEvent);
  engine::Frame::Run(1.0f / 60.0f);
  EXPECT_EQ(gResumes, GetParam().resumes) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Events, Resume,
                         ::testing::Values(ResumeCase{"foreground", SDL_APP_DIDENTERFOREGROUND, 0, 1},
                                           ResumeCase{"window restored", SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, 1},
                                           ResumeCase{"window moved", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MOVED, 0}),
                         vxtest::CaseName());

TEST_F(SdlLoopTest, AfterADeviceResetTheNextFrameIsDrawnAgainTheSame) {
  MakeCamera({0, 0, 0}, {0, 0, 0}, {0.1f, 0.2f, 0.3f, 1});
  MakeBox({0, 0, 10}, {3, 3, 1}, {1, 0.5f, 0, 1});
  auto read = [this] {
    engine::Picture p(kWidth, kHeight);
    // EXPECT, because ASSERT cannot be used in a lambda that returns a value.
    EXPECT_TRUE(renderer_->ReadScreen(0, 0, kWidth, kHeight, p.MutablePixels()));
    return p;
  };
  engine::Frame::Run(1.0f / 60.0f);
  engine::Picture before = read();
  Push(SDL_RENDER_DEVICE_RESET);
  engine::Frame::Run(1.0f / 60.0f);
  engine::Picture after = read();
  EXPECT_EQ(Centre(after), (engine::Color32{255, 128, 0, 255}));
  EXPECT_EQ(after.GetPixel(1, 1), before.GetPixel(1, 1));
  EXPECT_FALSE(engine::Frame::QuitRequested());
}

TEST_F(SdlLoopTest, ListenersHearEveryEvent) {
  int heard = 0;
  // Events of other types add 0. Both pushes must arrive within one frame.
  loop_->AddEventListener([&](const SDL_Event& e) { heard += e.type == SDL_USEREVENT; });
  Push(SDL_USEREVENT);
  Push(SDL_USEREVENT);
  engine::Frame::Run(1.0f / 60.0f);
  EXPECT_EQ(heard, 2);
}

}  // namespace
}  // namespace vxtest
