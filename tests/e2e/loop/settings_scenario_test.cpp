// The settings dialog through the real binary: a returning player opens it from the menu with
// the back key, switches the music off and the effects to "Low" by tapping, drags the
// sensitivity to its end, quits from it, and finds all three on the next start; a store edited to
// out-of-range settings; and a paused run, where the back key closes the settings first and only
// the next press resumes the run.
#include <gtest/gtest.h>

#include <string>

#include "support/scenario_run.h"

namespace {

using vxtest::At;

// Where the dialog's controls sit on the 480 x 800 reference canvas (origin top left).
constexpr const char* kMusicButton = "tap 346 236";
constexpr const char* kEffectsButton = "tap 346 360";
constexpr const char* kQuitButton = "tap 344 710";
// The sensitivity slider's track, from left of its middle to past its right end.
constexpr const char* kSliderToTheEnd = "drag 300 484 460 484 0.3";
// The pause dialog's settings button.
constexpr const char* kPauseSettingsButton = "tap 240 542";
// The game is in the menu by then.
constexpr double kMenuShown = 8.0;

class SettingsScenario : public vxtest::ScenarioRun {};

TEST_F(SettingsScenario, ChangesMadeInTheMenuAreKeptAndQuitEndsTheGame) {
  ReturningPlayer();
  const std::string script = At(kMenuShown, "key back") + At(kMenuShown + 1, kMusicButton) +
                             At(kMenuShown + 1.5, kEffectsButton) + At(kMenuShown + 2, kSliderToTheEnd) +
                             At(kMenuShown + 3, kQuitButton);
  const json quit = Play(script, 30);
  EXPECT_EQ(quit["modules"]["volumeBackground"], 0);
  EXPECT_EQ(quit["modules"]["reducedEffect"], 2);
  EXPECT_EQ(quit["modules"]["valueSensitivity"], 100);
  EXPECT_LT(quit["engine"]["time"].get<double>(), kMenuShown + 4) << "quit stops the game at once";
  EXPECT_NE(last_.output.find("GAME: settings: quit"), std::string::npos) << last_.output;

  const json again = Play("", kMenuShown);
  EXPECT_EQ(again["modules"]["volumeBackground"], 0);
  EXPECT_EQ(again["modules"]["reducedEffect"], 2);
  EXPECT_EQ(again["modules"]["valueSensitivity"], 100);
}

TEST_F(SettingsScenario, AStoreEditedOutOfRangeLoadsDefaultsAndTheSwitchesStillWork) {
  ReturningPlayer({{"SaveSetVolumeBG", "5"}, {"SaveReducedEffect", "9"}, {"SaveSensitivity", "500"}});
  const json loaded = Play(At(kMenuShown, "key back") + At(kMenuShown + 1, kMusicButton), kMenuShown + 2);
  EXPECT_EQ(loaded["modules"]["reducedEffect"], 0);
  EXPECT_EQ(loaded["modules"]["valueSensitivity"], 100);
  EXPECT_EQ(loaded["modules"]["volumeBackground"], 0) << "loaded as 1 (on), so the press turned it off";
}

TEST_F(SettingsScenario, OverAPausedRunTheBackKeyClosesTheSettingsBeforeItResumes) {
  ReturningPlayer();
  const double pause = kMenuShown + 2.0;
  const std::string script = At(kMenuShown, "tap 240 400") + At(pause, "key back") +
                             At(pause + 1, kPauseSettingsButton) + At(pause + 2, kEffectsButton) +
                             At(pause + 3, "key back") + At(pause + 5, "key back");
  Play(script, pause + 10, 0.5);
  auto at = [&](double t) -> const json& { return periodic_.at(t); };
  ASSERT_EQ(at(pause + 0.5)["modules"]["statusGame"], "play") << last_.output;
  EXPECT_EQ(at(pause + 0.5)["engine"]["timeScale"], 0.0) << "paused";
  EXPECT_EQ(at(pause + 2.5)["modules"]["reducedEffect"], 2) << "the settings took the tap over the pause dialog";
  EXPECT_EQ(at(pause + 4.5)["engine"]["timeScale"], 0.0) << "the first back press closed only the settings";
  EXPECT_EQ(at(pause + 9.5)["engine"]["timeScale"], 1.0) << "the second resumed after the count-down";
}

}  // namespace
