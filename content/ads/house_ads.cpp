// The advertising controller's object and the house ads' goods.
#include "content/ads/house_ads.h"

#include <cstddef>
#include <string>

#include "content/ui/icon_atlas.h"
#include "engine/ads/ad_service.h"
#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/progression/skis_controller.h"
#include "game/services/ads_controller.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

namespace content {
namespace {

// The unit names the desktop service is asked for; a phone build would put its own here.
constexpr const char* kInterstitialUnit = "vexadrome-interstitial";
constexpr const char* kRewardUnit = "vexadrome-reward";
constexpr const char* kBannerUnit = "vexadrome-banner";
constexpr const char* kNativeUnit = "vexadrome-native";

bool Owned(const std::string& code) {
  for (const std::string& c : Modules::listSkisUnlock) {
    if (c == code) return true;
  }
  return false;
}

// The next board to advertise: the boards with a price that the player lacks, in turn; any
// board with a price once every one is owned.
const SkisController* NextBoard() {
  static size_t turn = 0;
  const auto& boards = Modules::listSkisUse;
  const SkisController* anyPriced = nullptr;
  for (size_t i = 0; i < boards.size(); ++i) {
    const engine::Handle<engine::Object> t = boards[(turn + i) % boards.size()];
    const SkisController* skis = t ? t->GetComponentPtr<SkisController>() : nullptr;
    if (!skis || skis->costSkis <= 0) continue;
    if (!anyPriced) anyPriced = skis;
    if (!Owned(skis->idSkis)) {
      turn = (turn + i + 1) % boards.size();
      return skis;
    }
  }
  return anyPriced;
}

// The board's name: the first line of its description.
std::string BoardName(const SkisController& skis) {
  const auto& notes = AllLanguages::heroInfoHoverboard;
  if (skis.noteSkis < 0 || static_cast<size_t>(skis.noteSkis) >= notes.size()) return skis.idSkis;
  const std::string& note = lang::Entry(notes[static_cast<size_t>(skis.noteSkis)]);
  return note.substr(0, note.find('\n'));
}

bool FillHouseAd(engine::HouseAd& ad) {
  const IconAtlas& icons = Icons();
  ad.font = lang::FontA();
  ad.caption = lang::Entry(AllLanguages::heroHoverboard);
  ad.hint = lang::Entry(AllLanguages::adsTapToClose);
  ad.accent = {1.0f, 0.55f, 0.1f, 1};
  const SkisController* skis = NextBoard();
  if (!skis) return false;
  ad.title = BoardName(*skis);
  ad.price = std::to_string(static_cast<long long>(skis->costSkis));
  ad.picture = icons.powerUps[0];
  ad.priceIcon = icons.coin;
  return true;
}

}  // namespace

engine::Handle<engine::Object> BuildAdsController() {
  engine::Handle<engine::Object> o = engine::CreateObject("ADSController");
  o->KeepOnSceneChange();
  auto* ads = o->AddComponent<ADSController>();
  ads->interstitialAndroid = ads->interstitialIOS = kInterstitialUnit;
  ads->rewardAndroid = ads->rewardIOS = kRewardUnit;
  ads->bannerAndroid = ads->bannerIOS = kBannerUnit;
  ads->nativeAndroid = ads->nativeIOS = kNativeUnit;
  engine::AdService::Get().SetHouseAdProvider(FillHouseAd);
  return o;
}

}  // namespace content
