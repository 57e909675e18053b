// The desktop's location service: "LAT LON" in location.txt of the data folder, read in the C
// locale's form and checked for range; without the file location access is not enabled; with a
// good one the service initialises for a second of unscaled time and then runs with it; with a
// broken, out-of-range or oversized one it fails at once with one line that never quotes it.
#include "engine/device/location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "support/engine_test.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(LocationPoint, OnlyTwoDecimalNumbersInRangeAreAPosition) {
  const struct {
    const char* text;
    bool ok;
    double lat, lon;
  } cases[] = {
      {"21.0285 105.8542", true, 21.0285, 105.8542},
      {"  -33.8688\t151.2093\r\n", true, -33.8688, 151.2093},
      {"0 0", true, 0, 0},
      {"90 180", true, 90, 180},
      {"-90 -180", true, -90, -180},
      {"48.85\n2.35\n", true, 48.85, 2.35},
      {"", false, 0, 0},
      {"21.0285", false, 0, 0},
      {"21,0285 105,8542", false, 0, 0},
      {"21.0285,105.8542", false, 0, 0},
      {"90.0001 0", false, 0, 0},
      {"0 -180.5", false, 0, 0},
      {"nan 0", false, 0, 0},
      {"0 inf", false, 0, 0},
      {"1e1 0", false, 0, 0},
      {"0x10 0", false, 0, 0},
      {"+1 2", false, 0, 0},
      {"1 2 3", false, 0, 0},
      {"north east", false, 0, 0},
      {"21.0285 105.8542 # Hanoi", false, 0, 0},
      {"1000000000000000000000000000000000000000000000000000000000000 0", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<GeoPoint> p = Location::ParsePoint(c.text);
    ASSERT_EQ(p.has_value(), c.ok);
    if (p) {
      EXPECT_DOUBLE_EQ(p->latitude, c.lat);
      EXPECT_DOUBLE_EQ(p->longitude, c.lon);
    }
  }
}

class LocationTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    DeviceOptions options;
    options.dataDir = folder.str();
    Device::Init(options);
    SetLogSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  void Write(const std::string& text) { std::ofstream(folder.path() / Location::kFileName, std::ios::binary) << text; }

  vxtest::TempDir folder{"vxlocation"};
  std::vector<std::string> lines;
};

TEST_F(LocationTest, WithoutTheFileLocationIsNotEnabled) {
  EXPECT_FALSE(Location::IsEnabledByUser());
  EXPECT_EQ(Location::Status(), LocationStatus::Stopped);
}

TEST_F(LocationTest, AGoodFileInitialisesForASecondThenRunsWithItsPosition) {
  Write("21.0285 105.8542\n");
  ASSERT_TRUE(Location::IsEnabledByUser());
  Location::Start();
  EXPECT_EQ(Location::Status(), LocationStatus::Initialising);
  vxtest::Seconds(1);
  // Sixty frames in, the clock reads the last one's beginning: 59/60 s.
  EXPECT_EQ(Location::Status(), LocationStatus::Initialising);
  EXPECT_EQ(Location::Last(), (GeoPoint{0, 0})) << "no position before it runs";
  vxtest::Frames(1);
  EXPECT_EQ(Location::Status(), LocationStatus::Running);
  EXPECT_EQ(Location::Last(), (GeoPoint{21.0285, 105.8542}));
  Location::Stop();
  EXPECT_EQ(Location::Status(), LocationStatus::Stopped);
  EXPECT_EQ(Location::Last(), (GeoPoint{21.0285, 105.8542})) << "the last known position outlives the service";
  EXPECT_TRUE(lines.empty());
}

TEST_F(LocationTest, ABadFileFailsAtOnceWithOneLineThatDoesNotQuoteIt) {
  const std::string big = "21.0285 105.8542" + std::string(Location::kMaxFileBytes, ' ');
  for (const std::string text : {"21,0285 105,8542", "91.5 105.8542", "", "Hanoi", big.c_str()}) {
    SCOPED_TRACE(text.substr(0, 20));
    Location::Reset();
    lines.clear();
    Write(text);
    ASSERT_TRUE(Location::IsEnabledByUser()) << "the player put a file there";
    Location::Start();
    EXPECT_EQ(Location::Status(), LocationStatus::Failed);
    vxtest::Seconds(1.5);
    EXPECT_EQ(Location::Status(), LocationStatus::Failed);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("DEVICE: no position", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].find("105"), std::string::npos) << lines[0];
  }
}

TEST_F(LocationTest, AFolderInThePlaceOfTheFileFails) {
  fs::create_directories(folder.path() / Location::kFileName);
  Location::Start();
  EXPECT_EQ(Location::Status(), LocationStatus::Failed);
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace engine
