// The main page's recorder, reminder and rating prompt in the built main scene, against the
// scripted recording service: the recorder acts only once the service says it can record, the
// record key's cycle and colours, what stops a recording, the share-video keys of the dialogs,
// the reminder's delay from the weekday table, and the prompt that opens by itself until the
// player has rated.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/scenes/main_scene.h"
#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/device/notification_service.h"
#include "engine/device/phone_services.h"
#include "engine/recording/scripted_recording.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/button_status.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/services/call_notifications.h"
#include "game/services/recorder.h"
#include "game/ui/all_languages.h"
#include "support/engine_test.h"
#include "support/find_object.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::ScriptedRecording;

class PhoneServices : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto service = std::make_unique<ScriptedRecording>();
    recording = service.get();
    engine::RecordingService::Install(std::move(service));
    engine::InstallPhoneServices();
    engine::Animation::Install();  // the dialogs open and close through their clips
    engine::SetLogSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  void Build() {
    content::RegisterAll();
    content::BuildMainSceneWithReadyPool(false);
    page = PageMainGame::Find();
    ASSERT_NE(page, nullptr);
    Frames(2);
    recorder = Recorder::Instance;
    ASSERT_NE(recorder, nullptr);
  }
  void TearDown() override {
    engine::SetLogSink({});
    engine::Device::PinNowForTest(std::nullopt);
    EngineTest::TearDown();
  }
  Handle<Object> Menu(const char* name) const { return vxtest::FindDescendant(page->containUIMenu, name); }
  void Click(Handle<Object> o) { o->GetComponentPtr<engine::Button>()->Click(); }
  bool Logged(const std::string& part) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  ButtonStatus* ShareStatus(Handle<Object> dialog) const {
    Handle<Object> share = vxtest::FindDescendant(dialog, "ButShareVideo");
    return share ? share->GetComponentPtr<ButtonStatus>() : nullptr;
  }

  ScriptedRecording* recording = nullptr;
  PageMainGame* page = nullptr;
  Recorder* recorder = nullptr;
  std::vector<std::string> lines;
};

TEST_F(PhoneServices, BeforeTheServiceIsReadyTheRecorderDoesNothingAndItsKeysStayHidden) {
  Build();
  for (const char* key : {"ButtonRecord", "ButtonStopRecord", "ButtonUploadVideo"}) {
    EXPECT_FALSE(Menu(key)->ActiveSelf()) << key;
  }
  EXPECT_FALSE(recorder->StartRecord());
  EXPECT_FALSE(recorder->ShareRecord());
  EXPECT_FALSE(recorder->PlayRecord());
  EXPECT_FALSE(recorder->TakeThumbnail());
  page->ButtonRecord();
  EXPECT_EQ(page->statusRecord, 0);
  EXPECT_TRUE(recording->calls.empty());

  recording->ReportReady(true);
  Frames(2);
  EXPECT_TRUE(recorder->isEnable);
  for (const char* key : {"ButtonRecord", "ButtonStopRecord", "ButtonUploadVideo"}) {
    EXPECT_TRUE(Menu(key)->ActiveSelf()) << key;
  }
}

TEST_F(PhoneServices, TheRecordKeyCyclesStartPauseResumeAndTheStopsEndIt) {
  recording->ReportReady(true);  // before the scene: the recorder hears it when it starts
  Build();
  ASSERT_TRUE(recorder->isEnable);
  engine::Image* icon = page->imgRecordIcon.Get();
  ASSERT_NE(icon, nullptr);
  Click(Menu("ButtonRecord"));
  EXPECT_EQ(page->statusRecord, 1);
  EXPECT_EQ(icon->GetColor(), page->colorRecordStart);
  Click(Menu("ButtonRecord"));
  EXPECT_EQ(page->statusRecord, 2);
  EXPECT_EQ(icon->GetColor(), page->colorRecordStop);
  Click(Menu("ButtonRecord"));
  EXPECT_EQ(page->statusRecord, 1);
  Click(Menu("ButtonStopRecord"));
  EXPECT_EQ(page->statusRecord, 0);
  EXPECT_EQ(recording->calls, (std::vector<std::string>{"Start", "Pause", "Resume", "Stop"}));

  // The reset before a run stops one too, and so does the end of a game, which the key follows.
  Click(Menu("ButtonRecord"));
  page->ResetGame();
  EXPECT_FALSE(recording->IsRecording());
  EXPECT_EQ(page->statusRecord, 0);
  Click(Menu("ButtonRecord"));
  recorder->StopRecord();  // as the hero's end of game does
  page->ButtonStopRecord();
  EXPECT_EQ(page->statusRecord, 0) << "the key shows stopped again";
}

TEST_F(PhoneServices, TheDialogsShareKeysOfferAClipUntilItsUploadAndShareTheBestScore) {
  recording->ReportReady(true);
  Build();
  ASSERT_NE(ShareStatus(page->mesPauseGame), nullptr);
  Handle<Object> pauseShareKey = vxtest::FindDescendant(page->mesPauseGame, "ButShareVideo");
  Modules::SetStatusButShareVideo(pauseShareKey);
  EXPECT_FALSE(pauseShareKey->GetComponentPtr<engine::Button>()->Interactable()) << "nothing recorded yet";

  Click(Menu("ButtonRecord"));
  Modules::SetStatusButShareVideo(pauseShareKey);
  EXPECT_TRUE(pauseShareKey->GetComponentPtr<engine::Button>()->Interactable());

  Modules::totalScore = 9876;  // the best score, not this run's
  Modules::scorePlayer = 12;
  Click(pauseShareKey);
  EXPECT_EQ(recording->calls, (std::vector<std::string>{"Start", "Stop", "ShowShareDialog"}))
      << "the running clip is closed before it is shared";
  EXPECT_EQ(recording->metadata["name"], AllLanguages::notifiTitle[0]);
  EXPECT_EQ(recording->metadata["score"], "9876");
  EXPECT_EQ(page->statusRecord, 0);
  Frames(2);  // the upload's event
  EXPECT_FALSE(recorder->isAvailableVideo);
  Handle<Object> saveMeShareKey = vxtest::FindDescendant(page->mesSaveMeBox, "ButShareVideo");
  Modules::SetStatusButShareVideo(saveMeShareKey);
  EXPECT_FALSE(saveMeShareKey->GetComponentPtr<engine::Button>()->Interactable());
  Click(saveMeShareKey);
  EXPECT_EQ(recording->shares, 1) << "nothing left to share: the key greys out instead";
}

struct ReminderCase {
  const char* what;
  engine::DateTime now;
  std::vector<DayOfWeek> week;  // Monday first
  int64_t delay;
};

std::vector<DayOfWeek> Week(const char* allowed, const char* time) {
  std::vector<DayOfWeek> week;
  for (int i = 0; i < 7; ++i) week.push_back({"day", allowed[i] == 'x', time});
  return week;
}

TEST_F(PhoneServices, TheRemindersDelayComesFromTheWeekdayTable) {
  // clang-format off
  const ReminderCase cases[] = {
      {"Sunday 18:00, every day at 20:00: four days and two hours",
       engine::MakeDateTime(2027, 1, 3, 18, 0, 0), Week("xxxxxxx", "20:00"), 352800},
      {"a Wednesday at the table's time: exactly four days",
       engine::MakeDateTime(2027, 1, 6, 20, 0, 0), Week("xxxxxxx", "20:00"), 345600},
      {"a time that does not parse is midnight",
       engine::MakeDateTime(2027, 1, 3, 18, 0, 0), Week("xxxxxxx", "soon"), 4 * 86400 - 18 * 3600},
      {"Thursday to Sunday refused: the index runs past Sunday and wraps to Monday",
       engine::MakeDateTime(2027, 1, 3, 18, 0, 0), [] { auto w = Week("x......", "20:00"); w[0].time = "09:00";
                                                        return w; }(), 8 * 86400 - 9 * 3600},
  };
  // clang-format on
  CallNotifications reminder;
  for (const ReminderCase& c : cases) {
    engine::Device::PinNowForTest(c.now);
    reminder.dayOfWeek = c.week;
    EXPECT_EQ(reminder.ComputeDelay(), c.delay) << c.what;
  }
}

TEST_F(PhoneServices, EveryStartReplacesTheReminderWithOneRepeatingEveryDelay) {
  engine::Device::PinNowForTest(engine::MakeDateTime(2027, 1, 3, 18, 0, 0));
  engine::NotificationService::Get().SendRepeating(1, 10, 10, {});  // the last start's
  Build();
  const auto& pending = engine::NotificationService::Get().Pending();
  ASSERT_EQ(pending.size(), 1u);
  auto* reminder = page->GetObject().GetComponentPtr<CallNotifications>();
  ASSERT_NE(reminder, nullptr);
  EXPECT_EQ(pending[0].id, 1);
  EXPECT_EQ(pending[0].interval, reminder->timeDelay);
  EXPECT_EQ(pending[0].due, engine::NotificationService::NowSeconds() + reminder->timeDelay);
  EXPECT_EQ(pending[0].look.title, AllLanguages::notifiTitle[0]);
  EXPECT_EQ(pending[0].look.text, AllLanguages::notifiContent[0]);
  EXPECT_EQ(pending[0].look.accent[1], 68);
}

TEST_F(PhoneServices, TheRatePromptOpensByItselfUntilTheRateButtonIsPressed) {
  Build();
  Handle<Object> rate = page->rateBox;
  ASSERT_FALSE(rate.IsNull());
  EXPECT_TRUE(Menu("ButtonRate")->ActiveSelf());

  Modules::totalUseGame = 2;  // too few starts
  Modules::clickRate = 0;
  page->ResetGame();
  Seconds(1.5);
  EXPECT_FALSE(rate->ActiveSelf());

  Modules::totalUseGame = 3;
  page->ResetGame();
  Seconds(0.9);
  EXPECT_FALSE(rate->ActiveSelf()) << "a second after the check";
  Seconds(0.3);
  ASSERT_TRUE(rate->ActiveSelf());
  EXPECT_EQ(vxtest::FindDescendant(rate, "TextNote")->GetComponentPtr<engine::Text>()->GetText(),
            AllLanguages::menuNoteRate[0]);

  Click(vxtest::FindDescendant(rate, "ButtonRateGame"));
  EXPECT_EQ(Modules::clickRate, 1);
  EXPECT_EQ(engine::Settings().GetText("SaveRateGame"), "1");
  EXPECT_TRUE(Logged("open URL " + Modules::linkServerHost + "/Others/ChangeLink.php?index=0"));
  Seconds(1.0);
  EXPECT_FALSE(rate->ActiveSelf()) << "closed";

  for (int start = 0; start < 3; ++start) {
    page->ResetGame();
    Seconds(2.0);
    EXPECT_FALSE(rate->ActiveSelf()) << "never again by itself";
  }
  Click(Menu("ButtonRate"));  // the menu's own key still opens it
  EXPECT_TRUE(rate->ActiveSelf());
}

}  // namespace
