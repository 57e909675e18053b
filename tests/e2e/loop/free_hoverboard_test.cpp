// The free-hoverboard key through the real binary: once its wait is over it plays the rewarded
// video (the engine's house ad) and pays one or two boards; pressed again at once it shows the
// wait; a restart still shows a wait, never a negative or longer one.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/scenario_run.h"

namespace {

using nlohmann::json;
using vxtest::At;

class FreeHoverboard : public vxtest::ScenarioRun {};

// The label the dump shows on a shown element, or "" when it is not shown.
std::string LabelOf(const json& dump, const std::string& name) {
  for (const json& e : dump["ui"]["shown"]) {
    if (e["name"] == name) return e["text"];
  }
  return "";
}

// A whole number of seconds within the wait of 15, or -1.
int WaitOn(const std::string& label) {
  if (label.empty() || label.find_first_not_of("0123456789") != std::string::npos) return -1;
  const int s = std::stoi(label);
  return s >= 1 && s <= 15 ? s : -1;
}

TEST_F(FreeHoverboard, AfterItsWaitAVideoPaysOneOrTwoBoardsAndTheWaitStartsAgain) {
  ReturningPlayer({{"SaveSkis", "5"}});
  // The stored clock of the last use is the set-up run's: by 20 s of play the wait is over.
  const std::string script = At(20, "press ButtonSkisMenu") +
                             At(21, "press ButtonViewAds") +   // 1 s to load, 5 to watch
                             At(28.5, "press ButtonViewAds");  // at once again
  json d = Play(script, 29.5, 0.5);
  EXPECT_EQ(LabelOf(periodic_.at(19.5), "ButtonSkisMenu"), "+") << "the wait is over before the press";
  EXPECT_EQ(periodic_.at(24.0)["ads"]["showing"], "video") << last_.output;
  const int boards = d["modules"]["totalSkis"].get<int>();
  EXPECT_TRUE(boards == 6 || boards == 7) << boards;
  EXPECT_EQ(d["ads"]["shown"], 1) << "the second press plays no video";
  EXPECT_GT(WaitOn(LabelOf(d, "ButtonSkisMenu")), 0) << LabelOf(d, "ButtonSkisMenu");
  EXPECT_EQ(LabelOf(d, "ButtonViewAds"), "Please wait!");

  // A restart: the boards are kept and the key still shows a wait.
  json again = Play("", 5);
  EXPECT_EQ(again["modules"]["totalSkis"], boards);
  EXPECT_GT(WaitOn(LabelOf(again, "ButtonSkisMenu")), 0) << LabelOf(again, "ButtonSkisMenu");
}

}  // namespace
