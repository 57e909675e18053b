// Tests of the device services: the identifier and where it is kept, the data folder, the
// language from flags and the environment, and the calendar arithmetic behind Now().
// Environment variables and the device's process-wide state are restored by guards, so the
// tests can run in any order.
#include "engine/device/device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/engine_test.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using L = SystemLanguage;

// Hides the support class of the same name, so each test can write `TempDir dir;` and get a folder
// with this suite's prefix.
class TempDir : public vxtest::TempDir {
 public:
  TempDir() : vxtest::TempDir("vx-device") {}
};

// Sets (or, with nullptr, unsets) one variable and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string at once, because setenv and unsetenv may invalidate the pointer that
    // getenv returned. An empty optional records that the variable was unset, which is not the
    // same as set to nothing.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // A variable that did not exist before is removed again, not left behind with an empty value.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  // A copy would restore the variable a second time, possibly over a newer value.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// TZ is read by tzset(), so the guard calls it after setting and after restoring.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    env_.emplace("TZ", zone);
    tzset();
  }
  ~ScopedTimeZone() {
    // Reset by hand because members are destroyed only after this body. Left to that, tzset()
    // would read the test's zone again and keep it for later tests.
    env_.reset();
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  // Optional so that the destructor can end the guard early, ahead of its tzset() call.
  std::optional<ScopedEnv> env_;
};

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison in the caller.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content. The stream is a temporary, so the file is flushed and closed when
// the statement ends and can be read straight after.
void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Fixes the language as well as the folder, so the machine's locale variables have no say unless a
// test clears the field.
DeviceOptions In(const std::string& dir) {
  DeviceOptions options;
  options.dataDir = dir;
  options.language = L::English;
  return options;
}

// 8-4-4-4-12 lower-case hex, version nibble 4, RFC 4122 variant.
::testing::AssertionResult IsUuidV4(const std::string& id) {
  // Must come first: the checks of positions 14 and 19 below index the string without testing its
  // length.
  if (id.size() != 36) return ::testing::AssertionFailure() << id << " is not 36 characters";
  for (size_t i = 0; i < id.size(); ++i) {
    // Groups of 8, 4, 4 and 4 digits put the dashes at 8, 13, 18 and 23.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = id[i];
    const bool ok = dash ? c == '-' : ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    if (!ok) return ::testing::AssertionFailure() << id << " has '" << c << "' at " << i;
  }
  // Position 14 is the first digit of the third group, which holds the version. Position 19 opens
  // the fourth group; its top two bits must be 10, which leaves 8, 9, a and b.
  if (id[14] != '4') return ::testing::AssertionFailure() << id << " is not version 4";
  if (std::string("89ab").find(id[19]) == std::string::npos) {
    return ::testing::AssertionFailure() << id << " lacks the RFC 4122 variant";
  }
  return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------------------------
// Identifier and data folder

TEST(DeviceId, IsMadeOnceAndKeptInTheDataFolder) {
  TempDir dir;
  Device::Init(In(dir.str()));
  const std::string id = Device::DeviceId();
  EXPECT_TRUE(IsUuidV4(id));
  // Compares just the 36 characters of the id, so a line end after it in the file does not matter.
  EXPECT_EQ(ReadFile(dir.path() / "device-id").substr(0, 36), id);

  // A second Init in the same process stands for a second start of the program: the id must come
  // back from the folder.
  Device::Init(In(dir.str()));
  EXPECT_EQ(Device::DeviceId(), id) << "a second start made a new id";

  // The opposite check: the id held in the process from the first folder must not leak into
  // another one.
  TempDir other;
  Device::Init(In(other.str()));
  EXPECT_TRUE(IsUuidV4(Device::DeviceId()));
  EXPECT_NE(Device::DeviceId(), id) << "a new folder reused the old id";
}

TEST(DeviceId, InvalidStoredIdIsReplacedAndKept) {
  // Among these are the "Null" that DeviceId() gives when no id can be kept, which must not be
  // taken for a stored id, a UUID in upper case, and one that is a digit short at 35 characters.
  const char* contents[] = {"", "Null\n", "not-a-uuid", "0F8FAD5B-D9CB-469F-A165-70867728950E\n",
                            "0f8fad5b-d9cb-469f-a165-70867728950"};
  for (const char* content : contents) {
    SCOPED_TRACE(content);
    TempDir dir;
    WriteFile(dir.path() / "device-id", content);
    Device::Init(In(dir.str()));
    const std::string id = Device::DeviceId();
    EXPECT_TRUE(IsUuidV4(id));
    // Comparing across a second Init tells a replacement that was saved from one made afresh at
    // each start.
    Device::Init(In(dir.str()));
    EXPECT_EQ(Device::DeviceId(), id) << "the replacement was not written";
  }
}

TEST(DeviceId, StoredIdIsReadAsWritten) {
  TempDir dir;
  const std::string kept = "0f8fad5b-d9cb-469f-a165-70867728950e";
  // The stored line ends in a newline, which must not become part of the id.
  WriteFile(dir.path() / "device-id", kept + "\n");
  Device::Init(In(dir.str()));
  EXPECT_EQ(Device::DeviceId(), kept);
}

TEST(DeviceId, IsNullWhenItCannotBeKept) {
  // Each entry builds its own obstacle in a fresh folder and returns the data folder to use. The
  // lambdas capture nothing, so they convert to plain function pointers.
  struct Blocker {
    const char* name;
    std::string (*dataDir)(const TempDir&);
  };
  // Neither obstacle depends on permissions, which a root user would bypass: a folder cannot be
  // made below a regular file, and a folder cannot be written as a file.
  const Blocker blockers[] = {
      {"data folder below a regular file",
       [](const TempDir& d) {
         WriteFile(d.path() / "file", "x");
         return (d.path() / "file" / "data").string();
       }},
      {"device-id is a folder",
       [](const TempDir& d) {
         fs::create_directories(d.path() / "device-id");
         return d.str();
       }},
  };
  for (const Blocker& blocker : blockers) {
    SCOPED_TRACE(blocker.name);
    TempDir dir;
    Device::Init(In(blocker.dataDir(dir)));
    EXPECT_EQ(Device::DeviceId(), "Null");
  }
}

TEST(DeviceDataDir, IsCreatedAndDefaultsToTheUsersDataFolder) {
  TempDir dir;
  // Neither "a" nor "b" exists yet, so Init has to create the whole chain of folders.
  const std::string nested = (dir.path() / "a" / "b").string();
  Device::Init(In(nested));
  EXPECT_EQ(Device::DataDir(), nested);
  EXPECT_TRUE(fs::is_directory(nested));

  struct Case {
    // Names the fault that a failing case points to; SCOPED_TRACE prints it with the failure.
    const char* fault;
    std::optional<std::string> xdg;
    fs::path expected;
  };
  // An absolute XDG_DATA_HOME is used as the base. Unset or relative, it gives way to .local/share
  // under HOME.
  const Case cases[] = {
      {"XDG_DATA_HOME ignored", (dir.path() / "xdg").string(), dir.path() / "xdg" / "vexadrome"},
      {"no fallback to HOME", std::nullopt, dir.path() / "home" / ".local/share/vexadrome"},
      {"a relative XDG_DATA_HOME was used", std::string("relative/data"),
       dir.path() / "home" / ".local/share/vexadrome"},
  };
  // Points HOME into the temporary folder for the whole loop, so the defaults are created there
  // and not in the real user's home.
  ScopedEnv home("HOME", (dir.path() / "home").c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // Made anew for each case and undone at the end of the round, so no case sees the value of the
    // one before.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
    DeviceOptions options = In("");
    Device::Init(options);
    EXPECT_EQ(fs::path(Device::DataDir()), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected));
  }
}

// ---------------------------------------------------------------------------------------------
// Language

TEST(LanguageFromLocale, MapsPosixAndBcp47Names) {
  struct Case {
    const char* locale;
    L expected;
  };
  // clang-format off
  const Case cases[] = {
      {"vi_VN.UTF-8", L::Vietnamese}, {"pt-BR", L::Portuguese}, {"pt_PT", L::Portuguese},
      {"en_US.UTF-8@euro", L::English}, {"en", L::English}, {"EN-gb", L::English},
      {"de_DE", L::German}, {"fr_CA.ISO-8859-1", L::French}, {"es_419", L::Spanish},
      {"ru_RU.KOI8-R", L::Russian}, {"ar_SA", L::Arabic}, {"ja_JP.eucJP", L::Japanese},
      {"ko_KR", L::Korean}, {"af_ZA", L::Afrikaans}, {"eu_ES", L::Basque},
      {"be_BY", L::Belarusian}, {"bg_BG", L::Bulgarian}, {"ca_ES", L::Catalan},
      {"cs_CZ", L::Czech}, {"da_DK", L::Danish}, {"nl_NL", L::Dutch}, {"et_EE", L::Estonian},
      {"fo_FO", L::Faroese}, {"fi_FI", L::Finnish}, {"el_GR", L::Greek}, {"hu_HU", L::Hungarian},
      {"is_IS", L::Icelandic}, {"it_IT", L::Italian}, {"lv_LV", L::Latvian},
      {"lt_LT", L::Lithuanian}, {"pl_PL", L::Polish}, {"ro_RO", L::Romanian},
      {"sk_SK", L::Slovak}, {"sl_SI", L::Slovenian}, {"sv_SE", L::Swedish}, {"th_TH", L::Thai},
      {"tr_TR", L::Turkish}, {"uk_UA", L::Ukrainian},
      // Retired and alternative codes still reported by older systems.
      {"he_IL", L::Hebrew}, {"iw_IL", L::Hebrew}, {"id_ID", L::Indonesian},
      {"in_ID", L::Indonesian}, {"no_NO", L::Norwegian}, {"nb_NO", L::Norwegian},
      {"nn_NO", L::Norwegian}, {"sh_YU", L::SerboCroatian}, {"sr_RS@latin", L::SerboCroatian},
      {"hr_HR", L::SerboCroatian}, {"bs_BA", L::SerboCroatian},
      // Chinese by script first, then by region.
      {"zh_CN.UTF-8", L::ChineseSimplified}, {"zh_SG", L::ChineseSimplified},
      {"zh-Hans", L::ChineseSimplified}, {"zh-Hans-HK", L::ChineseSimplified},
      {"zh_TW.Big5", L::ChineseTraditional}, {"zh_HK", L::ChineseTraditional},
      {"zh-Hant", L::ChineseTraditional}, {"zh-Hant-CN", L::ChineseTraditional},
      {"zh-MO", L::ChineseTraditional}, {"zh", L::Chinese}, {"zh_US", L::Chinese},
      // Nothing we know.
      {"C", L::Unknown}, {"POSIX", L::Unknown}, {"C.UTF-8", L::Unknown}, {"", L::Unknown},
      {"xx_XX", L::Unknown}, {"eng", L::Unknown}, {"e1", L::Unknown}, {"_US", L::Unknown},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageFromLocale(c.locale), c.expected) << c.locale;
  }
}

TEST(LanguageFromFlag, AcceptsGameCodesIsoCodesAndLocales) {
  struct Case {
    const char* code;
    // nullopt means the code was not accepted, which is a different answer from Unknown: "C" gives
    // Unknown as a locale but nullopt as a flag.
    std::optional<L> expected;
  };
  // clang-format off
  const Case cases[] = {
      {"EN", L::English}, {"RU", L::Russian}, {"FR", L::French}, {"DE", L::German},
      {"ES", L::Spanish}, {"PT", L::Portuguese}, {"SA", L::Arabic}, {"JP", L::Japanese},
      {"KR", L::Korean}, {"CN", L::ChineseSimplified}, {"VN", L::Vietnamese},
      {"vi", L::Vietnamese}, {"ru", L::Russian}, {"ar", L::Arabic}, {"ja", L::Japanese},
      {"pt-BR", L::Portuguese}, {"zh_TW", L::ChineseTraditional}, {"zh", L::Chinese},
      // "sa" is Sanskrit and "jp", "cn" are no ISO codes: only the game's upper-case codes mean
      // Arabic, Japanese and Chinese.
      {"sa", std::nullopt}, {"jp", std::nullopt}, {"cn", std::nullopt},
      {"", std::nullopt}, {"C", std::nullopt}, {"XX", std::nullopt}, {"english", std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageFromFlag(c.code), c.expected) << c.code;
  }
}

TEST(LanguageName, NamesEveryValueOnce) {
  std::set<std::string_view> seen;
  // Casts each number below the count to the enum, so the values must run from 0 without gaps.
  for (int i = 0; i < kSystemLanguageCount; ++i) {
    const std::string_view name = LanguageName(static_cast<L>(i));
    EXPECT_FALSE(name.empty()) << i;
    // insert() reports false in `second` when the name is already in the set, which catches two
    // values sharing a name.
    EXPECT_TRUE(seen.insert(name).second) << name << " named twice";
  }
  // The loop would also pass with a table shifted by one place. These fixed pairs tie names to
  // their values.
  EXPECT_EQ(LanguageName(L::Afrikaans), "Afrikaans");
  EXPECT_EQ(LanguageName(L::SerboCroatian), "SerboCroatian");
  EXPECT_EQ(LanguageName(L::Vietnamese), "Vietnamese");
  EXPECT_EQ(LanguageName(L::ChineseTraditional), "ChineseTraditional");
  EXPECT_EQ(LanguageName(L::Unknown), "Unknown");
}

TEST(DeviceLanguage, FlagWinsThenTheFirstSetLocaleVariable) {
  struct Case {
    const char* fault;
    std::optional<L> flag;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    L expected;
  };
  const Case cases[] = {
      {"--lang ignored", L::Korean, "ru_RU", "de_DE", "fr_FR", L::Korean},
      {"LC_ALL not first", std::nullopt, "ru_RU", "de_DE", "fr_FR", L::Russian},
      {"LC_MESSAGES not before LANG", std::nullopt, nullptr, "de_DE", "fr_FR", L::German},
      {"an empty variable counted as set", std::nullopt, "", "", "vi_VN.UTF-8", L::Vietnamese},
      {"a set but unknown locale was skipped", std::nullopt, "C", nullptr, "fr_FR", L::Unknown},
      {"no locale at all", std::nullopt, nullptr, nullptr, nullptr, L::Unknown},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    ScopedEnv lcAll("LC_ALL", c.lcAll), lcMessages("LC_MESSAGES", c.lcMessages), lang("LANG", c.lang);
    DeviceOptions options = In(dir.str());
    options.language = c.flag;
    Device::Init(options);
    EXPECT_EQ(Device::GetSystemLanguage(), c.expected);
  }
}

// ---------------------------------------------------------------------------------------------
// Screen and URLs

TEST(DeviceScreen, StartsFromOptionsAndIgnoresEmptySizes) {
  TempDir dir;
  DeviceOptions options = In(dir.str());
  options.screenWidth = 720;
  options.screenHeight = 1280;
  Device::Init(options);
  EXPECT_EQ(Device::ScreenWidth(), 720);
  EXPECT_EQ(Device::ScreenHeight(), 1280);
  Device::SetScreenSize(1080, 1920);
  // The size is refused as a whole: the zero width also keeps the valid height of 500 from being
  // taken, so 1080 by 1920 stays.
  Device::SetScreenSize(0, 500);
  EXPECT_EQ(Device::ScreenWidth(), 1080);
  EXPECT_EQ(Device::ScreenHeight(), 1920);
}

TEST(DeviceOpenUrl, HeadlessLogsTheUrl) {
  std::vector<std::string> lines;
  // Captures the local `lines` by reference, so the sink is removed again before the test ends.
  SetLogSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  Device::OpenUrl("https://example.org/page?a=1");
  SetLogSink({});
  EXPECT_EQ(lines, std::vector<std::string>{"DEVICE: open URL https://example.org/page?a=1"});
}

// ---------------------------------------------------------------------------------------------
// Dates and times

void ExpectDate(const DateTime& t, int year, int month, int day, int hour, int minute, int second, int weekday) {
  EXPECT_EQ(t.year, year);
  EXPECT_EQ(t.month, month);
  EXPECT_EQ(t.day, day);
  EXPECT_EQ(t.hour, hour);
  EXPECT_EQ(t.minute, minute);
  EXPECT_EQ(t.second, second);
  EXPECT_EQ(t.weekday, weekday);
}

TEST(DateMakeDateTime, NormalisesFieldsAndFillsTheWeekday) {
  struct Case {
    const char* fault;
    int in[6];
    int out[7];  // year month day hour minute second weekday
  };
  const Case cases[] = {
      {"31 April not rolled", {2024, 4, 31, 0, 0, 0}, {2024, 5, 1, 0, 0, 0, 3}},
      {"29 February in a common year kept", {2023, 2, 29, 12, 0, 0}, {2023, 3, 1, 12, 0, 0, 3}},
      {"29 February in a leap year rolled", {2024, 2, 29, 0, 0, 0}, {2024, 2, 29, 0, 0, 0, 4}},
      {"1900 taken as a leap year", {1900, 2, 29, 0, 0, 0}, {1900, 3, 1, 0, 0, 0, 4}},
      {"2000 taken as a common year", {2000, 2, 29, 0, 0, 0}, {2000, 2, 29, 0, 0, 0, 2}},
      {"second 60 not carried to the next year", {2023, 12, 31, 23, 59, 60}, {2024, 1, 1, 0, 0, 0, 1}},
      {"month 13 not carried", {2024, 13, 1, 0, 0, 0}, {2025, 1, 1, 0, 0, 0, 3}},
      {"month 0 not borrowed", {2024, 0, 1, 0, 0, 0}, {2023, 12, 1, 0, 0, 0, 5}},
      {"day 0 not borrowed", {2024, 3, 0, 0, 0, 0}, {2024, 2, 29, 0, 0, 0, 4}},
      {"negative hour not borrowed", {2024, 1, 1, -1, 0, 0}, {2023, 12, 31, 23, 0, 0, 0}},
      {"negative minute not borrowed", {2024, 1, 1, 0, -1, 30}, {2023, 12, 31, 23, 59, 30, 0}},
      {"many seconds not carried", {2024, 1, 1, 0, 0, 86400 * 40}, {2024, 2, 10, 0, 0, 0, 6}},
      {"default date has the wrong weekday", {2000, 1, 1, 0, 0, 0}, {2000, 1, 1, 0, 0, 0, 6}},
      {"days before 1970 wrong", {1969, 12, 31, 0, 0, 0}, {1969, 12, 31, 0, 0, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    ExpectDate(MakeDateTime(c.in[0], c.in[1], c.in[2], c.in[3], c.in[4], c.in[5]), c.out[0], c.out[1], c.out[2],
               c.out[3], c.out[4], c.out[5], c.out[6]);
  }
}

TEST(DateSecondsBetween, CountsCalendarSeconds) {
  // Fills the fields raw, without MakeDateTime, so that 31 April reaches SecondsBetween
  // unnormalised and has to be resolved there.
  const auto at = [](int y, int mo, int d, int h, int mi, int s) {
    DateTime t;
    t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s;
    return t;
  };
  struct Case {
    const char* fault;
    DateTime a, b;
    int64_t expected;
  };
  DateTime otherWeekday = at(2024, 5, 1, 8, 0, 0);
  // 1 May 2024 is a Wednesday, so this 0 contradicts the date; the difference must come from the
  // date and time fields alone.
  otherWeekday.weekday = 0;
  // The result is b minus a, negative when b is earlier. From noon on 28 February to noon on 1
  // March is two days in 2024 but one in 2023.
  const Case cases[] = {
      {"day boundary", at(2023, 12, 31, 23, 59, 50), at(2024, 1, 1, 0, 0, 10), 20},
      {"sign", at(2024, 1, 1, 0, 0, 10), at(2023, 12, 31, 23, 59, 50), -20},
      {"leap day missed", at(2024, 2, 28, 12, 0, 0), at(2024, 3, 1, 12, 0, 0), 2 * 86400},
      {"common February", at(2023, 2, 28, 12, 0, 0), at(2023, 3, 1, 12, 0, 0), 86400},
      {"leap year length", at(2024, 1, 1, 0, 0, 0), at(2025, 1, 1, 0, 0, 0), 366 * 86400},
      {"unnormalised fields", at(2024, 4, 31, 0, 0, 0), at(2024, 5, 1, 0, 0, 0), 0},
      {"weekday field read", at(2024, 5, 1, 8, 0, 0), otherWeekday, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SecondsBetween(c.a, c.b), c.expected) << c.fault;
  }
}

TEST(DateParseTimeOfDay, ReadsHoursAndMinutesOrGivesMidnight) {
  struct Case {
    const char* text;
    int hour, minute;
  };
  // clang-format off
  const Case cases[] = {
      {"07:30", 7, 30}, {"7:05", 7, 5},   {"23:59", 23, 59}, {"00:00", 0, 0},
      {" 08:15 ", 8, 15}, {"24:00", 0, 0}, {"12:60", 0, 0},   {"ab:cd", 0, 0},
      {"", 0, 0},       {"12", 0, 0},     {"12:5", 0, 0},    {"12:345", 0, 0},
      {"-1:30", 0, 0},  {"12:30:15", 0, 0}, {"123:45", 0, 0}, {":30", 0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The date part keeps its defaults and is compared too. Refused text gives the same result as
    // "00:00", so a caller cannot tell them apart.
    DateTime expected;
    expected.hour = c.hour;
    expected.minute = c.minute;
    EXPECT_EQ(ParseTimeOfDay(c.text), expected);
  }
}

// The process reset takes the clock and the pin back off.
using DeviceClock = vxtest::EngineTest;

TEST_F(DeviceClock, NowIsLocalTimeAtStartPlusUnscaledSeconds) {
  // Five hours east of UTC, so local time cannot be mistaken for UTC on a UTC machine.
  ScopedTimeZone tz("XYZ-5");
  const auto localNow = [] {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return MakeDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  };
  TempDir dir;
  double unscaled = 0.0;
  Device::SetUnscaledClock([&unscaled] { return unscaled; });
  const DateTime before = localNow();
  Device::Init(In(dir.str()));
  const DateTime after = localNow();
  const DateTime start = Device::Now();
  EXPECT_GE(SecondsBetween(before, start), 0);
  EXPECT_GE(SecondsBetween(start, after), 0);

  unscaled = 90061.75;  // a day, an hour, a minute and a second, plus a fraction
  EXPECT_EQ(SecondsBetween(start, Device::Now()), 90061);
  unscaled = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(Device::Now(), start) << "a broken clock moved the date";
  unscaled = -5.0;
  EXPECT_EQ(Device::Now(), start) << "time ran backwards";
}

TEST_F(DeviceClock, PinnedTimeWinsOverTheClock) {
  const DateTime pinned = MakeDateTime(2031, 7, 4, 9, 30, 0);
  // A clock well away from zero, so a pin that merely moved the start would show as 5000 seconds
  // too many.
  Device::SetUnscaledClock([] { return 5000.0; });
  Device::PinNowForTest(pinned);
  EXPECT_EQ(Device::Now(), pinned);
  // Clearing the pin must hand Now() back to the running clock, so the pinned date no longer comes
  // out.
  Device::PinNowForTest(std::nullopt);
  EXPECT_NE(Device::Now(), pinned);
}

}  // namespace
}  // namespace engine
