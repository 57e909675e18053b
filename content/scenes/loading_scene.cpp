// Builds the loading scene's objects.
#include "content/scenes/loading_scene.h"

#include "content/content.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "content/sounds/sound_set.h"
#include "content/ui/icon_atlas.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/font.h"
#include "game/ui/all_languages.h"
#include "game/core/list_resources_game.h"
#include "game/core/load_data_game.h"

namespace content {
namespace {

constexpr int kEffectPlayers = 12;

void AssignSounds(ListResourcesGame& list, const SoundSet& s) {
  list.audioBackgrond = s.music;
  list.audioRoadBonus = s.musicBonus;
  list.audioButton = s.button;
  list.audioTapPlay = s.tapToPlay;
  list.audioOpenBox = s.openBox;
  list.audioSwipeMove = s.swipeMove;
  list.audioSwipeUp = s.swipeUp;
  list.audioSwipeDown = s.swipeDown;
  list.audioUpSkis = s.hoverboardUp;
  list.audioCollider = s.stumble;
  list.audioColliderDie = s.fatalCrash;
  list.audioSurprise = s.surprise;
  list.audioShowMessage = s.showMessage;
  list.audioRocket = s.jetpack;
  list.audioCable = s.hoverbike;
  list.audioTrapoline = s.trampoline;
  list.audioBrokenGlass = s.brokenGlass;
  list.audioParReborn = s.revive;
  list.audioParColSkis = s.boardCrash;
  list.audioBonusText = s.bonusText;
  list.audioEatBonusBox = s.eatBonusBox;
  list.audioPoStart = s.sirenStart;
  list.audioPoNear = s.sirenNear;
  list.audioPoFar = s.sirenFar;
}

// Moves on to the main scene once the save is loaded (LoadDataGame loads it in Awake, before
// any Start), until the real loading flow with its progress bar replaces it.
class GoToMainScene : public engine::ComponentT<GoToMainScene> {
 public:
  const char* TypeName() const override { return "GoToMainScene"; }
  void Start() override { engine::Scenes::Load(kMainScene); }
};
}  // namespace

void BuildLoadingScene() {
  // The resource holder outlives the loading scene: it carries the shared resources and the
  // rivals loader into the main scene.
  engine::Handle<engine::Object> resources = engine::CreateObject("ListResources");
  resources->KeepOnSceneChange();

  // Effects play on a fixed pool of players; a sound that finds none free is dropped.
  auto* list = resources->AddComponent<ListResourcesGame>();
  for (int i = 0; i < kEffectPlayers; ++i) {
    list->audioSource.push_back(engine::HandleOf(resources->AddComponent<engine::AudioSource>()));
  }
  AssignSounds(*list, BuildSoundSet());
  // The drawn icons: language flags, the power-ups in the record's order, the empty avatar.
  const IconAtlas& icons = Icons();
  list->listIconLang.assign(icons.flags.begin(), icons.flags.end());
  list->listIconItem.assign(icons.powerUps.begin(), icons.powerUps.end());
  list->iconAvatarNull = icons.avatarEmpty;
  // Each language's main font (titles, buttons, values) and body font, from the Noto families.
  for (int i = 0; i < static_cast<int>(AllLanguages::listLanguage.size()); ++i) {
    const engine::FontPair fonts = engine::Fonts::ForLanguage(i);
    list->listFontLangA.push_back(fonts.a);
    list->listFontLangB.push_back(fonts.b);
  }

  engine::Handle<engine::Object> loader = engine::CreateObject("LoadDataGame");
  auto* load = loader->AddComponent<LoadDataGame>();
  load->listResources = resources;
  loader->AddComponent<GoToMainScene>();
}

}  // namespace content
