// Builds the loading scene: the resource holders that outlive it, the track-piece pool, and the
// loading screen whose bar fills as the pool is built.
#include "content/scenes/loading_scene.h"

#include <memory>
#include <string>

#include "content/ads/house_ads.h"
#include "content/characters/hero_setup.h"
#include "content/content.h"
#include "content/social/social_controller.h"
#include "content/sounds/sound_set.h"
#include "content/track/piece_builder.h"
#include "content/track/track_data.h"
#include "content/tuning.h"
#include "content/ui/icon_atlas.h"
#include "content/ui/ui_kit.h"
#include "content/world/air_items.h"
#include "content/world/goal_models.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/canvas_group.h"
#include "engine/anim/ui_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/debug_controller.h"
#include "game/core/list_character_use.h"
#include "game/core/list_resources_game.h"
#include "game/core/load_controller.h"
#include "game/core/load_data_game.h"
#include "game/online/get_country_player.h"
#include "game/online/load_list_enemy.h"
#include "game/online/run_effect_panel.h"
#include "game/runner/barrier_controller.h"
#include "game/track/create_pool_terrains.h"
#include "game/ui/all_languages.h"

namespace content {
namespace {

using engine::Color;
using engine::Handle;
using engine::Object;
using engine::Vector2;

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

// Moving trains honk as they come at the hero.
void GiveHorns(Object& root, const engine::AudioClipRef& horn) {
  if (auto* barrier = root.GetComponentPtr<BarrierController>(); barrier && barrier->speedMove != 0.0f) {
    barrier->audioHorn = horn;
  }
  for (Object* child : root.ChildrenView()) GiveHorns(*child, horn);
}

static_assert(IconAtlas::kMissionItems == kMissionKinds, "one icon for every mission item kind");

// Fills the resource list once every sound is made; its registration runs on its first frame.
void FillResources(Object& holder, ListResourcesGame& list, const SoundSet& sounds, Handle<engine::Text> wait) {
  list.audioSource = holder.GetComponents<engine::AudioSource>();
  AssignSounds(list, sounds);
  // The drawn icons: language flags, the power-ups in the record's order, the empty avatar.
  const IconAtlas& icons = Icons();
  list.listIconLang.assign(icons.flags.begin(), icons.flags.end());
  list.listIconItem.assign(icons.powerUps.begin(), icons.powerUps.end());
  list.iconAvatarNull = icons.avatarEmpty;
  // The in-run buy buttons: the head start rides the hoverbike, the score booster doubles.
  list.iconHeadStart = icons.powerUps[5];
  list.iconScoreBooster = icons.powerUps[4];
  FillGoalResources(list);
  // Each language's main font (titles, buttons, values) and body font, from the Noto families.
  for (int i = 0; i < static_cast<int>(AllLanguages::listLanguage.size()); ++i) {
    const engine::FontPair fonts = engine::Fonts::ForLanguage(i);
    list.listFontLangA.push_back(fonts.a);
    list.listFontLangB.push_back(fonts.b);
  }
  list.textWaitAMoment = wait;
}

// The loading screen's opening: it fades in while the sounds are synthesized and the piece
// templates, characters and boards are built, a little each frame, so the first frame comes at
// once and the screen stays live; then the resource and character holders register (on their
// first frame) and the loading proper starts. Fixed amounts a frame, not a time budget, so a
// headless run is the same on every machine.
class LoadingScreenOpening : public engine::ComponentT<LoadingScreenOpening> {
 public:
  const char* TypeName() const override { return "LoadingScreenOpening"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(resources);
    v(pool);
    v(others);
    v(wait);
  }
  static void RegisterMethods(engine::MethodTable<LoadingScreenOpening>& t) {
    t.Add("OpeningPlayed", &LoadingScreenOpening::OpeningPlayed);
  }
  void OpeningPlayed() { faded_ = true; }

  void Update() override {
    // The first frame shows the loading screen with nothing else in it: the work starts a frame
    // later, so a music loop's synthesis does not hold the first picture back.
    if (!shownOnce_) {
      shownOnce_ = true;
      return;
    }
    switch (stage_) {
      case Stage::sounds: {
        // A music loop is worth about six effects.
        int budget = kWorkPerFrame;
        while (budget > 0 && slot_ < kSoundSlots.size()) {
          budget -= kSoundSlots[slot_].loops ? kWorkPerFrame : 1;
          BuildSoundSlot(sounds_, slot_++);
        }
        if (slot_ == kSoundSlots.size()) stage_ = Stage::pieces;
        return;
      }
      case Stage::pieces: {
        auto* build = pool.Get() ? pool->GetComponentPtr<CreatePoolTerrains>() : nullptr;
        const std::vector<PieceLayout>& layouts = Track().pieces.pieces;
        for (int n = 0; n < kWorkPerFrame && piece_ < layouts.size(); ++n, ++piece_) {
          Handle<Object> piece = BuildPieceTemplate(layouts[piece_]);
          if (sounds_.trainHorn) GiveHorns(*piece, sounds_.trainHorn);
          if (build) build->listTypeTerrain.push_back(piece);
        }
        if (piece_ == layouts.size()) stage_ = Stage::holders;
        return;
      }
      case Stage::holders: {
        if (Object* holder = resources.Get()) {
          FillResources(*holder, *holder->AddComponent<ListResourcesGame>(), sounds_, wait);
        }
        Handle<Object> characters = engine::CreateObject("ListCharacterUse");
        auto* use = characters->AddComponent<ListCharacterUse>();
        use->listHeroUse = HeroUseTemplates();
        use->listSkisUse = SkisUseTemplates();
        // The run's air trail and pickup bursts, on the pool that outlives this scene.
        if (others) BuildAirItems(others, {sounds_.coin, sounds_.eatBonusBox});
        stage_ = Stage::registering;
        return;
      }
      case Stage::registering:
        // The holders registered at their first frame, before this one.
        stage_ = Stage::waitForFade;
        return;
      case Stage::waitForFade:
        if (!faded_) return;
        if (auto* load = GetObject().GetComponentPtr<LoadController>()) load->CallStart();
        stage_ = Stage::done;
        SetEnabled(false);
        return;
      case Stage::done: return;
    }
  }

  Handle<Object> resources;
  Handle<Object> pool;
  Handle<Object> others;  // the pool of the run's other objects
  Handle<engine::Text> wait;

 private:
  static constexpr int kWorkPerFrame = 6;
  enum class Stage { sounds, pieces, holders, registering, waitForFade, done };
  Stage stage_ = Stage::sounds;
  bool shownOnce_ = false;
  SoundSet sounds_;
  size_t slot_ = 0;
  size_t piece_ = 0;
  bool faded_ = false;
};

}  // namespace

void FillGoalResources(ListResourcesGame& list) {
  const IconAtlas& icons = Icons();
  // Coins, keys, hoverboards, head starts (the hoverbike they ride), score boosters.
  list.listIconBonus = {icons.coin, icons.key, icons.powerUps[0], icons.powerUps[5], icons.powerUps[4]};
  const GoalModels& goals = BuildGoalModels();
  list.listMissions.clear();
  for (size_t i = 0; i < goals.missions.size(); ++i)
    list.listMissions.push_back({icons.missionItems[i], goals.missions[i]});
  list.listChallenge.clear();
  for (size_t i = 0; i < goals.letters.size(); ++i) {
    list.listChallenge.push_back({std::string(1, kChallengeLetters[i]), goals.letters[i]});
  }
}

namespace {
// The pool with every scene's codes and no templates yet.
Handle<Object> EmptyTrackPool() {
  Handle<Object> pool = engine::CreateObject("PoolTerrains");
  auto* build = pool->AddComponent<CreatePoolTerrains>();
  for (const SceneEntry& scene : Track().scenes.scenes) build->listSceneTerrain.emplace_back(scene.codes);
  return pool;
}
}  // namespace

Handle<Object> BuildTrackPool(const engine::AudioClipRef& horn) {
  Handle<Object> pool = EmptyTrackPool();
  auto* build = pool->GetComponentPtr<CreatePoolTerrains>();
  build->listTypeTerrain = BuildPieceTemplates(Track().pieces);
  if (horn) {
    for (Handle<Object> piece : build->listTypeTerrain) GiveHorns(*piece, horn);
  }
  return pool;
}

namespace {

// A night-blue screen with the skyline the game is set in, the title, and the bar.
Handle<Object> BuildLoadingScreen(Handle<Object> resources, Handle<Object> poolTerrains, Handle<Object> poolOthers) {
  const engine::FontPair fonts = FontsOf(0);
  Handle<Object> screen = engine::CreateObject("LoadingScreen");
  screen->AddComponent<engine::Canvas>()->sortOrder = 10;
  screen->AddComponent<engine::CanvasGroup>()->alpha = 0;

  // Night sky: deep blue at the top warming to violet over the city, in thin bands.
  const Color top{0.07f, 0.09f, 0.26f, 1}, low{0.46f, 0.30f, 0.58f, 1};
  constexpr int kBands = 40;
  for (int i = 0; i < kBands; ++i) {
    const float t = static_cast<float>(i) / (kBands - 1);
    const float h = 800.0f / kBands;
    Handle<Object> band = Rect("Sky", screen, {0, 400 - h * (static_cast<float>(i) + 0.5f)}, {480, h + 1});
    band->AddComponent<engine::Image>()->SetColor(engine::Lerp(top, low, t * t));
  }
  // A skyline of blocks with lit windows, in two depths.
  const float heights[] = {150, 220, 120, 260, 180, 300, 140, 210, 170, 240, 130, 190};
  for (int depth = 0; depth < 2; ++depth) {
    const Color block = depth == 0 ? Color{0.16f, 0.14f, 0.32f, 1} : Color{0.07f, 0.07f, 0.17f, 1};
    const float shift = depth == 0 ? 18.0f : 0.0f;
    for (int i = 0; i < 12; ++i) {
      const float h = heights[(i * 5 + depth * 3) % 12] * (depth == 0 ? 1.15f : 0.8f);
      const float w = 44;
      Handle<Object> b = Rect("Block", screen, {-240 + 20 + shift + static_cast<float>(i) * 42, -400 + h / 2}, {w, h});
      b->AddComponent<engine::Image>()->SetColor(block);
      if (depth == 1) {
        for (float y = -h / 2 + 24; y < h / 2 - 14; y += 26) {
          for (int c = 0; c < 2; ++c) {
            if ((static_cast<int>(y) / 26 + c + i) % 3 == 0) continue;
            Handle<Object> win = Rect("Window", b, {c == 0 ? -9.0f : 9.0f, y}, {9, 11});
            win->AddComponent<engine::Image>()->SetColor({1.0f, 0.84f, 0.45f, 1});
          }
        }
      }
    }
  }

  // The title, with a warm drop shadow.
  Handle<Object> shadow = Rect("TitleShadow", screen, {3, 183}, {460, 110});
  Label(shadow, "VEXADROME", fonts.a, 68, engine::TextAnchor::MiddleCenter, {0.95f, 0.45f, 0.12f, 1})->wrap = false;
  Handle<Object> title = Rect("Title", screen, {0, 188}, {460, 110});
  Label(title, "VEXADROME", fonts.a, 68, engine::TextAnchor::MiddleCenter, {1, 0.97f, 0.88f, 1})->wrap = false;

  // The bar: a rounded frame, a dark track and the fill.
  Handle<Object> frame = Rect("BarFrame", screen, {0, -40}, {340, 38});
  RoundedFill(frame, 19, {0.98f, 0.80f, 0.22f, 1});
  Handle<Object> track = Rect("BarTrack", frame, {0, 0}, {328, 26});
  RoundedFill(track, 13, {0.06f, 0.08f, 0.20f, 1});
  Handle<Object> fill = Rect("BarFill", track, {0, 0}, {316, 16});
  auto* bar = fill->AddComponent<engine::Image>();
  bar->filled = true;
  bar->fillMethod = engine::Image::FillMethod::Horizontal;
  bar->SetFillAmount(0);
  bar->SetColor(tuning::kLoadingBarStart);

  Handle<Object> wait = Rect("TextWaitAMoment", screen, {0, -90}, {440, 40});
  auto* waitText = Label(wait, "", fonts.b, 22, engine::TextAnchor::MiddleCenter, {0.92f, 0.94f, 1.0f, 1});

  // The hand-over: a panel that covers the screen before the main scene replaces it.
  Handle<Object> effect = engine::CreateObject("EffectPanel", screen);
  effect->AddComponent<engine::RectTransform>()->Stretch();
  effect->AddComponent<engine::Image>()->SetColor({0.04f, 0.05f, 0.12f, 1});
  effect->AddComponent<engine::CanvasGroup>()->alpha = 0;
  effect->AddComponent<RunEffectPanel>()->startOpen = false;
  {
    auto cover = engine::MakePageFadeClip({.fadeIn = true, .seconds = 1.0f, .group = "", .endEvent = ""});
    effect->AddComponent<engine::Animator>()->SetController(engine::MakeDialogController(cover, cover));
  }
  effect->SetActive(false);

  auto* load = screen->AddComponent<LoadController>();
  load->nameSceneLoad = kMainScene;
  load->poolTerrains = poolTerrains;
  load->poolOthers = poolOthers;
  load->imgProgress = engine::HandleOf(bar);
  load->colorStart = tuning::kLoadingBarStart;
  load->colorEnd = tuning::kLoadingBarEnd;
  load->effectPanel = effect;

  // The screen fades in while its opening builds the resources; both done, the loading starts.
  auto* opening = screen->AddComponent<LoadingScreenOpening>();
  opening->resources = resources;
  opening->pool = poolTerrains;
  opening->others = poolOthers;
  opening->wait = engine::HandleOf(waitText);
  auto open = engine::MakePageFadeClip(
      {.fadeIn = true, .seconds = tuning::kLoadingOpenSeconds, .group = "", .endEvent = "OpeningPlayed"});
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("Open", open);
  screen->AddComponent<engine::Animator>()->SetController(controller);

  // The frames-per-second line, shown when the log asks for debug detail.
  Handle<Object> debug = Rect("TextDebug", screen, {-110, 330}, {240, 120});
  auto* debugText = Label(debug, "", fonts.b, 16, engine::TextAnchor::UpperLeft, {0.7f, 1.0f, 0.7f, 1});
  auto* debugController = debug->AddComponent<DebugController>();
  debugController->textDebug = engine::HandleOf(debugText);
  debug->SetActive(engine::GetLogLevel() == engine::LogLevel::Debug);
  return screen;
}

}  // namespace

void BuildLoadingScene() {
  // The resource holder outlives the loading scene: it carries the shared resources, the rivals
  // loader and the country detection into the main scene (the detection starts at the first start
  // flush, once the save is loaded and its cipher is the device's, and may wait for the position
  // well into the menu). Effects play on a fixed pool of players; a sound that
  // finds none free is dropped. Its list of resources joins it once the opening has made them.
  Handle<Object> resources = engine::CreateObject("ListResources");
  resources->KeepOnSceneChange();
  for (int i = 0; i < kEffectPlayers; ++i) resources->AddComponent<engine::AudioSource>();
  resources->AddComponent<LoadListEnemy>();
  resources->AddComponent<GetCountryPlayer>();

  Handle<Object> loader = engine::CreateObject("LoadDataGame");
  loader->AddComponent<LoadDataGame>()->listResources = resources;

  Handle<Object> poolTerrains = EmptyTrackPool();
  Handle<Object> poolOthers = engine::CreateObject("PoolOthers");
  poolOthers->KeepOnSceneChange();
  BuildLoadingScreen(resources, poolTerrains, poolOthers);
  // The advertising controller lives for the whole game: the first menu already asks it for an
  // interstitial.
  BuildAdsController();
  // So is the social network's: it starts the service and refreshes the profile.
  BuildFacebookController();
}

}  // namespace content
