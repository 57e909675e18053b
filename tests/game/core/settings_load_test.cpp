// Settings an altered store left out of range: each loads as its default (the sensitivity as the
// nearest end of its slider), so the dialog never shows a value the game does not act on.
#include <string>

#include "save_fixture.h"

namespace {

struct OutOfRange {
  const char* key;
  const char* stored;
  int32_t* field;
  int32_t loads;
};

class SettingsOutOfRange : public SaveStoreTest, public ::testing::WithParamInterface<OutOfRange> {};

TEST_P(SettingsOutOfRange, LoadsAsTheDefaultOrTheNearestEnd) {
  const OutOfRange c = GetParam();
  Modules::LoadDataSave();
  Store(c.key, c.stored);
  Restart();
  EXPECT_EQ(*c.field, c.loads) << c.key << " = " << c.stored;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsOutOfRange,
    ::testing::Values(OutOfRange{"SaveSetVolumeBG", "5", &Modules::volumeBackground, 1},
                      OutOfRange{"SaveSetVolumeBG", "-1", &Modules::volumeBackground, 1},
                      OutOfRange{"SaveSetVolumeBG", "0", &Modules::volumeBackground, 0},
                      OutOfRange{"SaveSetVolumeAT", "2", &Modules::volumeAction, 1},
                      OutOfRange{"SaveReducedEffect", "3", &Modules::reducedEffect, 0},
                      OutOfRange{"SaveReducedEffect", "-7", &Modules::reducedEffect, 0},
                      OutOfRange{"SaveReducedEffect", "2", &Modules::reducedEffect, 2},
                      OutOfRange{"SaveSensitivity", "500", &Modules::valueSensitivity, 100},
                      OutOfRange{"SaveSensitivity", "-40", &Modules::valueSensitivity, 0},
                      OutOfRange{"SaveSensitivity", "0", &Modules::valueSensitivity, 0},
                      OutOfRange{"SaveSensitivity", "101", &Modules::valueSensitivity, 100},
                      OutOfRange{"SaveCountryEnemy", "9", &Modules::countryEnemy, 1},
                      OutOfRange{"SaveCurvedWorld", "99", &Modules::curvedWorld, 1},
                      OutOfRange{"SaveCurvedWorld", "0", &Modules::curvedWorld, 0}));
// clang-format on

}  // namespace
