// The reminders' schedule: kept in notifications.json across starts, the same id replacing,
// cancel, what falls due shown once (a repeating one moving on by its interval), and a file
// edited into garbage replaced with one line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/device/notification_service.h"
#include "support/engine_test.h"
#include "support/temp_dir.h"

namespace {

using engine::NotificationService;

class NotificationServiceTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SetLogSink([this](engine::LogLevel, std::string_view line) { lines_.emplace_back(line); });
    Pin(engine::MakeDateTime(2027, 1, 3, 18, 0, 0));
  }
  void TearDown() override {
    NotificationService::Get().Close();
    engine::Device::PinNowForTest(std::nullopt);
    engine::SetLogSink({});
    EngineTest::TearDown();
  }
  static void Pin(const engine::DateTime& t) { engine::Device::PinNowForTest(t); }
  // A start of the game: the schedule read again from the folder.
  NotificationService& Restart() {
    NotificationService::Get().Close();
    NotificationService::Reset();
    NotificationService::Get().Open(dir_.str());
    return NotificationService::Get();
  }
  std::string File() const {
    std::ifstream in(dir_.path() / "notifications.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int Count(const std::string& part) const {
    int n = 0;
    for (const std::string& l : lines_) n += l.find(part) != std::string::npos;
    return n;
  }
  static engine::NotificationLook Look(const std::string& title) {
    engine::NotificationLook look;
    look.title = title;
    look.text = "Hurry back";
    return look;
  }

  vxtest::TempDir dir_{"vx-notify"};
  std::vector<std::string> lines_;
};

TEST_F(NotificationServiceTest, TheScheduleOutlivesTheProcessAndTheSameIdReplaces) {
  NotificationService& s = Restart();
  s.SendRepeating(1, 352800, 352800, Look("first"));
  s.SendRepeating(1, 100, 200, Look("second"));  // replaces the first
  s.Send(2, 50, Look("other"));
  s.Cancel(2);
  s.Tick();  // saves

  NotificationService& again = Restart();
  ASSERT_EQ(again.Pending().size(), 1u);
  const engine::ScheduledNotification& n = again.Pending()[0];
  EXPECT_EQ(n.id, 1);
  EXPECT_EQ(n.look.title, "second");
  EXPECT_EQ(n.interval, 200);
  EXPECT_EQ(n.due, NotificationService::NowSeconds() + 100);
}

TEST_F(NotificationServiceTest, WhatFallsDueIsShownOnceARepeatingOneMovesOn) {
  NotificationService& s = Restart();
  s.Send(3, 60, Look("once"));
  s.SendRepeating(1, 120, 100, Look("again"));
  s.Tick();
  EXPECT_EQ(s.ShownCount(), 0);
  Pin(engine::MakeDateTime(2027, 1, 3, 18, 1, 0));  // 60 s later
  s.Tick();
  s.Tick();
  EXPECT_EQ(Count("NOTIFY: once: Hurry back"), 1);
  ASSERT_EQ(s.Pending().size(), 1u) << "a one-time reminder is gone once shown";
  Pin(engine::MakeDateTime(2027, 1, 3, 18, 10, 0));  // past three of its turns
  s.Tick();
  EXPECT_EQ(Count("NOTIFY: again: Hurry back"), 1) << "one line however many turns were missed";
  EXPECT_GT(s.Pending()[0].due, NotificationService::NowSeconds());
  EXPECT_EQ((s.Pending()[0].due - (NotificationService::NowSeconds() - 600 + 120)) % 100, 0);
}

TEST_F(NotificationServiceTest, AFileEditedIntoGarbageIsReplacedWithOneLine) {
  const char* garbage[] = {"{not json", "[1, 2, 3]", R"({"notifications": [{"id": "one"}]})", "\x01\x02"};
  for (const char* text : garbage) {
    std::ofstream(dir_.path() / "notifications.json", std::ios::trunc) << text;
    lines_.clear();
    NotificationService& s = Restart();
    EXPECT_TRUE(s.Pending().empty()) << text;
    EXPECT_EQ(Count("notifications.json does not read as a schedule"), 1) << text;
    s.Close();
    EXPECT_NE(File().find("\"notifications\""), std::string::npos) << "replaced by an empty schedule: " << text;
    lines_.clear();
    Restart();
    EXPECT_EQ(Count("does not read"), 0) << "the replacement reads";
  }
}

}  // namespace
