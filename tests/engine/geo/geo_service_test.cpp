// The geocoding service: the request it sends to a configured host (path, rounded coordinates in
// the C locale's form whatever the process's locale, the key escaped, nothing of either in the
// log), the built-in reply without a host (a country box, or "ZERO_RESULTS"), a position out of
// range never sent, and every reply coming in a later web poll, never inside the call.
#include "engine/geo/geo_service.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/web.h"
#include "engine/xml/xml.h"
#include "support/engine_test.h"
#include "support/fake_web.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(GeoDegrees, RoundedToTwoDecimalsWithAPointAndNoExponent) {
  const struct {
    double degrees;
    const char* text;
  } cases[] = {
      {21.0285114, "21.03"},
      {105.8048, "105.8"},
      {-33.86882, "-33.87"},
      {105, "105"},
      {0.5, "0.5"},
      {-0.001, "0"},
      {0, "0"},
      {1e-300, "0"},
      {179.999, "180"},
      {-179.996, "-180"},
      {90, "90"},
      {0.04, "0.04"},
      {std::nan(""), "0"},
      {-std::numeric_limits<double>::infinity(), "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(GeoService::FormatDegrees(c.degrees), c.text);
  }
}

// A decimal-comma C locale, when the machine has one or can make one; the process's environment
// and locale are put back when it goes.
class CommaLocale {
 public:
  CommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE.utf8", "fr_FR.utf8"}) {
      if (std::setlocale(LC_ALL, name)) {
        active_ = name;
        return;
      }
    }
    // None installed: one made from glibc's sources into a folder of our own, found via LOCPATH.
    if (!fs::exists("/usr/share/i18n/locales/de_DE")) return;
    const std::string out = (dir_.path() / "de_DE.UTF-8").string();
    if (std::system(("localedef -i de_DE -f UTF-8 " + out + " >/dev/null 2>&1").c_str()) != 0) return;
    if (const char* old = std::getenv("LOCPATH")) oldLocPath_ = old;
    setenv("LOCPATH", dir_.str().c_str(), 1);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) active_ = "de_DE.UTF-8 (made for the test)";
  }
  ~CommaLocale() {
    std::setlocale(LC_ALL, "C");
    if (oldLocPath_) {
      setenv("LOCPATH", oldLocPath_->c_str(), 1);
    } else {
      unsetenv("LOCPATH");
    }
  }
  const std::string& Name() const { return active_; }

 private:
  vxtest::TempDir dir_{"vxlocale"};
  std::string active_;
  std::optional<std::string> oldLocPath_;
};

TEST(GeoDegrees, ADecimalCommaCLocaleDoesNotChangeTheText) {
  CommaLocale locale;
  if (locale.Name().empty()) GTEST_SKIP() << "no decimal-comma locale here, nor localedef to make one";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.2f", 21.5);
  ASSERT_STREQ(probe, "21,50") << locale.Name() << " is in force";
  EXPECT_EQ(GeoService::FormatDegrees(21.0285114), "21.03");
  EXPECT_EQ(GeoService::FormatDegrees(-33.86882), "-33.87");
}

struct CommaPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(GeoDegrees, ADecimalCommaGlobalStreamLocaleDoesNotChangeTheText) {
  const std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  std::ostringstream probe;
  probe << 21.5;
  EXPECT_EQ(probe.str(), "21,5");
  EXPECT_EQ(GeoService::FormatDegrees(21.0285114), "21.03");
  std::locale::global(old);
}

class GeoServiceTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Web::Install();
    web = &vxtest::InstallFakeWeb();
    SetLogSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  static std::string Status(const std::string& reply) {
    XmlDocument doc;
    if (!doc.Parse(reply)) return "not XML";
    return doc.ElementsByTagName("status").front().InnerText();
  }
  static std::string CountryCode(const std::string& reply) {
    XmlDocument doc;
    if (!doc.Parse(reply)) return "not XML";
    for (const XmlElement& component : doc.ElementsByTagName("address_component")) {
      std::string code;
      bool country = false;
      for (const XmlElement& field : component.Children()) {
        if (field.Name() == "short_name") code = field.InnerText();
        if (field.Name() == "type" && field.InnerText() == "country") country = true;
      }
      if (country) return code;
    }
    return "";
  }

  vxtest::FakeWeb* web = nullptr;
  std::vector<std::string> lines;
};

TEST_F(GeoServiceTest, AConfiguredHostGetsTheRoundedPositionAndTheEscapedKeyAndTheLogNeither) {
  GeoService::Get().Configure("http://geo.test", "k y&z");
  web->Reply("http://geo.test/maps/api/geocode/xml*", 200, "<GeocodeResponse><status>OK</status></GeocodeResponse>");
  WebRequestRef r = GeoService::Get().ReverseGeocode(21.0285114, -105.8048);
  ASSERT_EQ(web->SentRequests().size(), 1u);
  EXPECT_FALSE(web->SentRequests()[0].post);
  EXPECT_EQ(web->SentRequests()[0].url,
            "http://geo.test/maps/api/geocode/xml?latlng=21.03,-105.8&sensor=true&key=k+y%26z");
  vxtest::Frames(2);
  ASSERT_TRUE(r->IsDone());
  EXPECT_EQ(Status(r->Text()), "OK");
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("21.0"), std::string::npos) << line;
    EXPECT_EQ(line.find("105"), std::string::npos) << line;
    EXPECT_EQ(line.find("k+y"), std::string::npos) << line;
  }
}

TEST_F(GeoServiceTest, WithoutAHostTheBuiltInTableAnswersInALaterPollAndSendsNothing) {
  const struct {
    double lat, lon;
    const char* status;
    const char* code;
  } cases[] = {
      {21.03, 105.85, "OK", "VN"},    {35.68, 139.69, "OK", "JP"},
      {48.86, 2.35, "OK", "FR"},      {-33.87, 151.21, "OK", "AU"},
      {40.71, -74.01, "OK", "US"},    {37.57, 126.98, "OK", "KR"},
      {0, -140, "ZERO_RESULTS", ""},  {-89, 0, "ZERO_RESULTS", ""},
      {91, 0, "INVALID_REQUEST", ""}, {0, std::nan(""), "INVALID_REQUEST", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lat) + " " + std::to_string(c.lon));
    WebRequestRef r = GeoService::Get().ReverseGeocode(c.lat, c.lon);
    EXPECT_FALSE(r->IsDone()) << "never inside the call";
    Web::Poll();
    ASSERT_TRUE(r->IsDone());
    EXPECT_EQ(r->Error(), "");
    EXPECT_EQ(Status(r->Text()), c.status);
    EXPECT_EQ(CountryCode(r->Text()), c.code);
  }
  EXPECT_TRUE(web->SentRequests().empty());
}

TEST_F(GeoServiceTest, APositionOutOfRangeIsNeverSentEvenWithAHost) {
  GeoService::Get().Configure("http://geo.test", "");
  WebRequestRef r = GeoService::Get().ReverseGeocode(0, 200);
  Web::Poll();
  ASSERT_TRUE(r->IsDone());
  EXPECT_EQ(Status(r->Text()), "INVALID_REQUEST");
  EXPECT_TRUE(web->SentRequests().empty());
}

TEST_F(GeoServiceTest, AnAnsweredRequestLetGoOfBeforeItsPollEndsAbortedAndIsNotFinishedLater) {
  WebRequestRef kept = GeoService::Get().ReverseGeocode(21.03, 105.85);
  WebRequestRef dropped = GeoService::Get().ReverseGeocode(48.86, 2.35);
  dropped->Release();
  EXPECT_TRUE(dropped->IsDone());
  EXPECT_EQ(dropped->Error(), "aborted");
  dropped.reset();  // freed: the poll must not reach it
  Web::Poll();
  ASSERT_TRUE(kept->IsDone());
  EXPECT_EQ(CountryCode(kept->Text()), "VN");
}

}  // namespace
}  // namespace engine
