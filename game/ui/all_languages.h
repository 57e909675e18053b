// AllLanguages: the localisation table. Every text the game shows, one string per language in
// the order of listLanguage, looked up as entry[Modules::indexLanguage]; with a flag icon and
// two fonts per language (A for titles, buttons and values, B for longer notes).
// The texts live in content/lang/<code>.txt (one `key = text` line per entry), embedded into the
// binary at build time and parsed into the entries below. Owns only strings; icons and fonts
// are registered at start-up.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset_refs.h"

// Every single-text entry, in table order. Declared once here so the fields, the parser's key
// list and the completeness check cannot drift apart.
// clang-format off
#define VX_LANGUAGE_TEXTS(X)                                                                     \
  X(menuWaitMoment) X(menuTapToPlay) X(menuGetFree) X(menuOn) X(menuOff) X(menuLow)              \
  X(menuMedium) X(menuHigh) X(menuFriend) X(menuCountry) X(menuApply) X(menuCancel)              \
  X(menuUpVideo) X(menuMissions) X(menuChallenge) X(menuTitleMissions) X(menuTitleChallenge)     \
  X(menuNoMissions) X(menuNoChallenge) X(menuNoteMissions) X(menuNoteChallenge) X(menuTopRun)    \
  X(menuHero) X(menuShop) X(menuOnline) X(menuPlay) X(menuGetHoverboard) X(menuGetKeys)          \
  X(menuShare) X(menuButtonShare) X(menuNoteShare) X(menuInvite) X(menuButtonInvite)             \
  X(menuNoteInvite) X(menuFindOpponents) X(menuRate) X(menuButtonRate) X(menuNoteRate)           \
  X(menuNoteHoverboard) X(menuNoteKeys) X(menuPleaseWait) X(menuClickView) X(menuSetting)        \
  X(menuLanguage) X(menuBGMusic) X(menuActionSound) X(menuLevelEffect) X(menuSkyEffect)          \
  X(menuSensitivity) X(menuSpeedJump) X(menuCompititor) X(menuCurvedWorld)                       \
  X(menuPrivacyPolicy) X(menuQuitGame) X(menuInforDetail) X(menuInforStart) X(menuInforEnd)      \
  X(menuMessageInvite) X(menuTitleInvite) X(playBonus) X(playRoad) X(playWinTop)                 \
  X(playLoseTop) X(playWinDown) X(playLoseDown) X(playYouWin) X(playYouLose) X(playCoins)        \
  X(playWinXTimes) X(playBonusTitle) X(playBonusButton) X(playBonusContent) X(playHighScore)     \
  X(playSwipeLeft) X(playSwipeRight) X(playSwipeUp) X(playSwipeDown) X(playUseHoverboard)        \
  X(playUseHoverbike) X(playBeginMove) X(playSaveMe) X(playSetting) X(playGoHome)                \
  X(playPause) X(adsTapToClose)                                                                  \
  X(playStartIn) X(playKeyNeed) X(heroCharacters) X(heroHoverboard) X(heroNotEnough)             \
  X(heroSelected) X(heroUnlocked) X(topScore) X(topNoName) X(topDoubleCoin) X(topLoading)        \
  X(topTopFriend) X(topTopCountry) X(topTopWorld) X(topTopMultiplayer) X(topLoginFacebook)       \
  X(topNoteGetStart) X(topNoteGetEnd) X(topNoContent) X(shopButtonBuy) X(shopBuyItem)            \
  X(shopUpgrades) X(shopSingleUse) X(shopTotal) X(shopUseRight) X(shopNotEnough) X(shopMaxLevel) \
  X(shopMaxNumber) X(shopHoverboard) X(shopChestBox) X(shopHeadStart) X(shopScoreBooster)        \
  X(shopJetpack) X(shopSneaker) X(shopCoinMagnet) X(shop2xMultiplier) X(shopHoverbike)           \
  X(shopDetailUpgrades) X(shopDetailHoverboard) X(shopDetailChestbox) X(shopDetailHeadstart)     \
  X(shopDetailScoreBooster) X(otherNewHighScore) X(otherTapContinue) X(otherTapOpen)             \
  X(notifiTitle) X(notifiContent)
// clang-format on

// The list entries: one inner list of kLanguageCount strings per character (noteHero), board
// (noteSkis) or mystery-box prize (indexInfo); the files key them as name.index.
// clang-format off
#define VX_LANGUAGE_LISTS(X)                                                                     \
  X(heroInfoHero, 7) X(heroInfoHoverboard, 10) X(otherNameItemBonus, 5) X(otherInfoItemBonus, 5)
// clang-format on

class AllLanguages {
 public:
  static constexpr size_t kLanguageCount = 11;

  static inline const std::string gameName = "Vexadrome - Multiplayer Runner";
  static inline std::vector<engine::SpriteRef> listIconLang;
  static inline std::vector<engine::FontRef> listFontLangA;
  static inline std::vector<engine::FontRef> listFontLangB;
  static const std::vector<bool> listSupport;
  static const std::vector<std::string> listLanguage;
  // What "SaveSetLanguage" stores. Country codes, not language codes: the first start turns the
  // device language into a country code and looks it up here.
  static const std::vector<std::string> listLangShort;
  // The file of each language under content/lang, without ".txt"; these are language codes,
  // the names a translator expects.
  static const std::vector<std::string> listLangFile;

  // The entries. Defined (constinit, empty) in all_languages.cpp, not inline: any use links in
  // the file whose static initialiser fills them.
#define VX_DECLARE_TEXT(name) static std::vector<std::string> name;
  VX_LANGUAGE_TEXTS(VX_DECLARE_TEXT)
#undef VX_DECLARE_TEXT
#define VX_DECLARE_LIST(name, count) static std::vector<std::vector<std::string>> name;
  VX_LANGUAGE_LISTS(VX_DECLARE_LIST)
#undef VX_DECLARE_LIST

  // One language file's texts, one per key of Keys(), and what was wrong with the file. A key
  // with a problem keeps an empty text.
  struct ParsedLanguage {
    std::vector<std::string> texts;
    std::vector<std::string> errors;
  };

  // Every key a language file must define, in table order; list items as "heroInfoHero.0".
  static const std::vector<std::string>& Keys();

  // Reads one file: `key = text` lines, `#` comments and blank lines ignored, "\n" and "\\"
  // escapes, {gameName} and {coinBonusInvite} substituted. Errors start with fileName and name
  // the line or the entry.
  static ParsedLanguage ParseLanguage(std::string_view fileName, std::string_view text, int coinBonusInvite);

  // The rich-text colour tags of a text in order, as "green", "/" for a close, and "unclosed"
  // or "stray close" when they do not pair up. A translation must give the same list as the
  // English text, so the same words can keep their colour.
  static std::vector<std::string> ColourTags(std::string_view text);

  // One language file: its name under content/lang ("fr.txt") and its bytes.
  struct LanguageSource {
    std::string name;
    std::string_view text;
  };

  // (Re)builds every entry from these files, one per listLangFile, and returns every problem
  // found (what Build() does with the embedded files).
  static std::vector<std::string> BuildFrom(const std::vector<LanguageSource>& files, int coinBonusInvite);

  // The files embedded into the binary from content/lang at build time.
  static std::vector<LanguageSource> EmbeddedFiles();

  // (Re)builds every entry from the embedded language files with the current
  // Modules::coinBonusInvite and returns every problem found, including a translation whose
  // colour tags differ from English; the game must not start unless it is empty. The table is
  // also built once during static initialisation (with the default bonus), so entries are
  // usable before this runs.
  static std::vector<std::string> Build();

  // Names of the entries (list items as "heroInfoHero.3") that do not hold exactly
  // kLanguageCount non-empty strings; any index valid for the language list must give a text for
  // every entry, so the start-up check and the tests want this empty.
  static std::vector<std::string_view> IncompleteEntries();
};
