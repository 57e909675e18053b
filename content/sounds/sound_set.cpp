#include "content/sounds/sound_set.h"

#include <string_view>
#include <vector>

#include "content/sounds/effects.h"
#include "content/sounds/music.h"

namespace content {
namespace {

struct Recipe {
  std::string_view name;
  int channels;
  std::vector<float> (*make)();
};

// One recipe per slot, by name, so the list in the header stays the only list of fields.
// clang-format off
constexpr Recipe kRecipes[] = {
    {"MusicRun", 2, &sounds::MusicRun},
    {"MusicBonusRoad", 2, &sounds::MusicBonusRoad},
    {"Button", 1, &sounds::Button},
    {"TapToPlay", 1, &sounds::TapToPlay},
    {"ShowMessage", 1, &sounds::ShowMessage},
    {"OpenBox", 1, &sounds::OpenBox},
    {"BonusText", 1, &sounds::BonusText},
    {"SwipeMove", 1, &sounds::SwipeMove},
    {"SwipeUp", 1, &sounds::SwipeUp},
    {"SwipeDown", 1, &sounds::SwipeDown},
    {"Surprise", 1, &sounds::Surprise},
    {"EatCoin", 1, &sounds::Coin},
    {"EatBonusBox", 1, &sounds::EatBonusBox},
    {"HoverboardUp", 1, &sounds::HoverboardUp},
    {"Jetpack", 1, &sounds::Jetpack},
    {"Hoverbike", 1, &sounds::Hoverbike},
    {"Trampoline", 1, &sounds::Trampoline},
    {"Revive", 1, &sounds::Revive},
    {"Stumble", 1, &sounds::Stumble},
    {"FatalCrash", 1, &sounds::FatalCrash},
    {"BoardCrash", 1, &sounds::BoardCrash},
    {"BrokenGlass", 1, &sounds::BrokenGlass},
    {"SirenStart", 1, &sounds::SirenStart},
    {"SirenNear", 1, &sounds::SirenNear},
    {"SirenFar", 1, &sounds::SirenFar},
    {"TrainHorn", 1, &sounds::TrainHorn},
};
// clang-format on
static_assert(std::size(kRecipes) == kSoundSlots.size(), "every slot of the sound set needs a recipe");

// Scans for an exact name match and returns null when there is none; the pointer stays valid
// because the table is static.
const Recipe* FindRecipe(std::string_view name) {
  for (const Recipe& r : kRecipes) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

}  // namespace

void BuildSoundSlot(SoundSet& set, size_t slot) {
  if (slot >= kSoundSlots.size()) return;
  const SoundSlot& s = kSoundSlots[slot];
  const Recipe* r = FindRecipe(s.name);
  if (!r) return;  // the static_assert and the tests keep this from happening
  // The member pointer picks the field: slot 2 is "Button", so its mono clip lands in set.button.
  set.*s.field = engine::AudioClip::Create(s.name, r->channels, r->make());
}

SoundSet BuildSoundSet() {
  SoundSet set;
  for (size_t i = 0; i < kSoundSlots.size(); ++i) BuildSoundSlot(set, i);
  return set;
}

}  // namespace content
