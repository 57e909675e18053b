// The score server as the game speaks to it: how list replies are taken apart (ranks by line,
// blank lines, short and long lines, CR, broken scores, a huge body), which third fields count
// as scores, and the upload's form with
// its batch: made only when there are tallies, sent unchanged until a "Done" answers it, and
// cleared by that "Done" alone.
#include "game/online/score_client.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/web.h"
#include "game/core/modules.h"
#include "game/core/save_load_data.h"
#include "game/online/get_country_player.h"
#include "support/engine_test.h"
#include "support/fake_web.h"

namespace {

using Line = ScoreClient::ListLine;

std::string Rows(const std::vector<Line>& rows) {
  std::string out;
  for (const Line& r : rows) out += std::to_string(r.rank) + ":" + r.name + "|" + r.avatar + "|" + r.figure + " ";
  return out;
}

TEST(ScoreClientList, RowsAreRankedByTheirLine) {
  struct Case {
    const char* name;
    std::string body;
    std::string rows;
  };
  const Case cases[] = {
      {"no list", "null", ""},
      {"empty body", "", ""},
      {"a final LF adds nothing", "Ana;Null;500\nBo;Null;400\n", "1:Ana|Null|500 2:Bo|Null|400 "},
      {"no final LF", "Ana;Null;500\nBo;Null;400", "1:Ana|Null|500 2:Bo|Null|400 "},
      {"a blank line uses up a rank", "Ana;Null;500\n\nBo;Null;400\n", "1:Ana|Null|500 3:Bo|Null|400 "},
      {"a CR ending a field is dropped", "Ana;Null;500\r\nBo;Null\r;400\r\n", "1:Ana|Null|500 2:Bo|Null|400 "},
      {"a short line is skipped", "Ana;Null\nBo;Null;400\n", "2:Bo|Null|400 "},
      {"a name holding ';' is no row", "A;n;Null;500\nBo;Null;400\n", "2:Bo|Null|400 "},
      {"a broken score is no row", "Ana;Null;12a\nBo;Null;-4\nCy;Null;\nDi;Null;7\n", "4:Di|Null|7 "},
      {"an empty line mid-list makes no row", "\n\nAna;Null;500\n", "3:Ana|Null|500 "},
      {"upper-case NULL is a short line", "NULL", ""},
      {"Null is a short line", "Null\n", ""},
      {"only separators", ";;\n;;;\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(ScoreClient::ParseList(c.body)), c.rows) << c.name;
}

TEST(ScoreClientList, AHugeReplyIsCutAtAWholeLineAndAtThirtyRows) {
  // Five MiB of rows: only the first thirty count, and none is a half line.
  std::string huge;
  while (huge.size() < 5u * 1024u * 1024u) huge += "Player;Null;" + std::to_string(huge.size()) + "\n";
  const std::vector<Line> rows = ScoreClient::ParseList(huge);
  ASSERT_EQ(rows.size(), ScoreClient::kMaxRows);
  EXPECT_EQ(rows.front().rank, 1);
  EXPECT_EQ(rows.back().rank, 30);

  // One line of five MiB: past the part that is read, with no line end in it, so nothing.
  std::string one = "Ana;Null;";
  one.append(5u * 1024u * 1024u, '7');
  EXPECT_TRUE(ScoreClient::ParseList(one).empty());

  // A row whose line runs past the part that is read is dropped, not cut into a wrong score.
  std::string cut(ScoreClient::kMaxListBytes - 12, 'x');
  cut = "Ana;Null;1\n" + cut.substr(11) + "\nBo;Null;123456789\n";
  ASSERT_GT(cut.size(), ScoreClient::kMaxListBytes);
  EXPECT_EQ(Rows(ScoreClient::ParseList(cut)), "1:Ana|Null|1 ");
}

TEST(ScoreClientList, OnlyPlainDigitsAreAScore) {
  EXPECT_EQ(ScoreClient::ParseFigure("5000"), 5000);
  EXPECT_EQ(ScoreClient::ParseFigure("0"), 0);
  for (const char* bad : {"", "12a", "123\r", "-5", "+5", " 5", "1e3", "99999999999999999999"})
    EXPECT_FALSE(ScoreClient::ParseFigure(bad).has_value()) << bad;
}

class ScoreClientUpload : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Modules::fbName = "Ana Lee";
    Modules::fbLinkAvatar.clear();
    Modules::totalScore = 2500.5f;
  }

  static std::string Field(const ScoreClient::Upload& u, const std::string& key) {
    for (const auto& [k, v] : u.fields)
      if (k == key) return v;
    return "<absent>";
  }
  static std::vector<std::string> Keys(const ScoreClient::Upload& u) {
    std::vector<std::string> keys;
    for (const auto& f : u.fields) keys.push_back(f.first);
    return keys;
  }

  // A finished request with this reply, through the scripted transport.
  static engine::WebRequestRef Answered(int status, const std::string& body) {
    vxtest::FakeWeb& web = vxtest::InstallFakeWeb();
    web.Reply("http://scores.test/up", status, body);
    engine::WebRequestRef r = engine::WebRequest::PostForm("http://scores.test/up", {});
    while (!r->IsDone()) engine::Web::Poll();
    return r;
  }
};

TEST_F(ScoreClientUpload, TheFormHasTheGameFieldsInOrder) {
  ScoreClient::Upload u = ScoreClient::MakeUpload();
  EXPECT_EQ(Keys(u),
            (std::vector<std::string>{"table", "idUser", "name", "avatar", "score", "country", "win", "lose", "fail"}));
  EXPECT_EQ(Field(u, "table"), "useVexadrome");
  EXPECT_EQ(Field(u, "name"), "Ana Lee");
  EXPECT_EQ(Field(u, "avatar"), "Null") << "no picture is sent as Null";
  EXPECT_EQ(Field(u, "score"), "2500") << "halves round to even";
  EXPECT_EQ(Field(u, "country"), "Null") << "a country never detected";
  EXPECT_EQ(Field(u, "win"), "0");
  EXPECT_EQ(u.batch, "") << "no tallies, no batch";

  SaveLoadData::SaveData(GetCountryPlayer::nameVarCodeCountry, "VN", true);
  Modules::totalScore = 3501.5f;
  Modules::fbLinkAvatar = "https://graph.vexadrome.test/42/picture?g&width=128&height=128";
  u = ScoreClient::MakeUpload();
  EXPECT_EQ(Field(u, "country"), "VN");
  EXPECT_EQ(Field(u, "score"), "3502");
  EXPECT_EQ(Field(u, "avatar"), Modules::fbLinkAvatar);
}

TEST_F(ScoreClientUpload, ABatchTravelsUnchangedUntilItsDone) {
  Modules::winNow = 2;
  Modules::loseNow = 1;
  Modules::failNow = 1;
  const ScoreClient::Upload first = ScoreClient::MakeUpload();
  ASSERT_EQ(first.batch.size(), 32u);
  EXPECT_EQ(first.batch.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(Field(first, "batch"), first.batch);
  EXPECT_EQ(Field(first, "win"), "2");
  EXPECT_EQ(Field(first, "lose"), "1");
  EXPECT_EQ(Field(first, "fail"), "1");
  EXPECT_EQ(Modules::winNow, 0) << "the tallies moved into the batch";

  // The reply is lost; a race is won meanwhile. The retry sends the same batch with the same
  // tallies, and the new win waits for the next one.
  EXPECT_FALSE(ScoreClient::TakeReply(*Answered(0, ""), first.batch));
  ++Modules::winNow;
  const ScoreClient::Upload retry = ScoreClient::MakeUpload();
  EXPECT_EQ(retry.batch, first.batch);
  EXPECT_EQ(Field(retry, "win"), "2");
  EXPECT_EQ(Modules::winNow, 1);

  EXPECT_TRUE(ScoreClient::TakeReply(*Answered(200, "Done"), retry.batch));
  const ScoreClient::Upload next = ScoreClient::MakeUpload();
  EXPECT_NE(next.batch, first.batch);
  EXPECT_EQ(Field(next, "win"), "1");
  EXPECT_EQ(Field(next, "lose"), "0");
}

TEST_F(ScoreClientUpload, OnlyExactlyDoneIsStored) {
  Modules::winNow = 1;
  const ScoreClient::Upload u = ScoreClient::MakeUpload();
  struct Case {
    int status;
    const char* body;
  };
  for (const Case& c : {Case{200, "Done "}, Case{200, "Done\n"}, Case{200, "done"}, Case{200, ""}, Case{200, "Busy"},
                        Case{500, "Done"}}) {
    EXPECT_FALSE(ScoreClient::TakeReply(*Answered(c.status, c.body), u.batch)) << c.status << " " << c.body;
    ASSERT_TRUE(ScoreClient::outstanding.has_value()) << "a refused upload keeps its batch: " << c.body;
  }
  // A "Done" for an older batch clears nothing of the current one.
  EXPECT_TRUE(ScoreClient::TakeReply(*Answered(200, "Done"), "0123456789abcdef0123456789abcdef"));
  EXPECT_TRUE(ScoreClient::outstanding.has_value());
  EXPECT_TRUE(ScoreClient::TakeReply(*Answered(200, "Done"), u.batch));
  EXPECT_FALSE(ScoreClient::outstanding.has_value());
}

}  // namespace
