// The main-page tests' shared fixture: the hero fixture's clean engine and ground, plus a small
// main scene built by hand — a "MainCamera" object with an Animator and the main page, the
// page roots, the menu and run overlays, the dialogs as plain objects, a buy-button template,
// the pause dialog with its count-down and number effect, and hero and chaser templates the
// page copies for the menu. The settings store is in memory.
// Owns every object it builds; each test starts from a fresh engine (SetUp) and TearDown wipes
// it. What a test needs beyond this it adds before BuildPage() wakes the page.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/store/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"
#include "engine/ui/text.h"
#include "game/core/message_pause_game.h"
#include "game/core/message_time_count.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/update_count_time.h"
#include "game/progression/button_item_buy.h"
#include "game/runner/enemy_controller.h"
#include "game/runner/hero_controller.h"
#include "game/runner/hero_fixture.h"

namespace pagetest {

using engine::Handle;
using engine::Object;
using engine::Vector2;
using engine::Vector3;

// Seconds each number of the count-down shows (the effect's clip length here).
constexpr float kNumberSeconds = 1.0f;
// The hero's surprised clip: the length of the intro walk.
constexpr float kIntroSeconds = 1.0f;

class PageTest : public herotest::HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    engine::Device::SetScreenSize(480, 800);
    Modules::statusGame = StatusGame::menu;
    Ground();
  }

  static Handle<Object> Plain(const char* name, bool active = true, Handle<Object> parent = {}) {
    Handle<Object> o = engine::CreateObject(name, parent);
    o->SetActive(active);
    return o;
  }

  // Everything but the page's waking; BuildPage() calls it, tests may call it first to change
  // templates or fields.
  void BuildStage() {
    if (staged) return;
    staged = true;
    engine::World& w = engine::World::Get();

    mainPage = Plain("ContainMainGame");
    menu = Plain("UIMenu", true, mainPage);
    play = Plain("UIPlay", false, mainPage);
    buyButtons = Plain("ContainButtonBuy", true, play);
    pageHero = Plain("ContainHero", false);
    pageRanking = Plain("ContainRanking", false);
    pageShop = Plain("ContainShop", false);
    pageHighScore = Plain("ContainHighScore", false);
    pageOpenBox = Plain("ContainOpenBox", false);
    rate = Plain("RateBox", false);
    missions = Plain("MissionsBox", false);
    cameraRig = Plain("ParentCam");
    policeTemplate = w.CreateTemplate("PoliceCar");

    // An in-run buy button: code, icon, count and a lock the page must switch on.
    buyTemplate = w.CreateTemplate("ButtonBuy");
    buyTemplate->AddComponent<ButtonItemBuy>();
    engine::CreateObject("Icon", buyTemplate)->AddComponent<engine::Image>();
    engine::CreateObject("Number", buyTemplate)->AddComponent<engine::Text>();
    engine::CreateObject("IconLock", buyTemplate)->AddComponent<engine::Image>()->SetEnabled(false);

    // The count-down and its number effect, counting on unscaled time like the real one.
    countDown = Plain("CountTimeResume", false);
    auto* timer = countDown->AddComponent<MessageTimeCount>();
    timer->textStartIn = engine::HandleOf(engine::CreateObject("TextStartIn", countDown)->AddComponent<engine::Text>());
    effectTemplate = w.CreateTemplate("EffectCount");
    effectTemplate->AddComponent<engine::Text>();
    effectTemplate->AddComponent<UpdateCountTime>();
    auto clip = std::make_shared<engine::AnimationClip>("CountNumber", kNumberSeconds);
    clip->AddEvent(kNumberSeconds * 0.5f, "UpdateValueCount");
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Count", clip, engine::WrapMode::Loop);
    auto* effectAnimator = effectTemplate->AddComponent<engine::Animator>();
    effectAnimator->unscaledTime = true;
    effectAnimator->SetController(controller);

    pauseDialog = Plain("MessagePause", false);
    pauseDialog->AddComponent<engine::Animator>()->unscaledTime = true;
    auto* pause = pauseDialog->AddComponent<MessagePauseGame>();
    pause->countTimeResume = countDown;
    pause->effectCount = effectTemplate;

    MakeHeroTemplate();
    MakeChaserTemplate();

    camera = engine::CreateObject("MainCamera");
    camera->SetActive(false);
    camera->AddComponent<engine::Animator>();
    page = camera->AddComponent<PageMainGame>();
    page->containMainGame = mainPage;
    page->containHeroConstruct = pageHero;
    page->containAchievement = pageRanking;
    page->containShopItem = pageShop;
    page->containHighScore = pageHighScore;
    page->containOpenBox = pageOpenBox;
    page->containUIMenu = menu;
    page->containUIPlay = play;
    page->containButtonBuy = buyButtons;
    page->panelShowBuyItems = buyTemplate;
    page->rateBox = rate;
    page->missionsBox = missions;
    page->mesPauseGame = pauseDialog;
    page->mesCountTime = countDown;
    page->parentCam = cameraRig;
    page->policeCar = policeTemplate;
    page->pointPoliceCar = {1, 0, 6};
    page->enemyLeft = chaserTemplate;
    page->pointStartEnemyLeft = {2, 0, 4};
  }

  // Wakes the page (its Awake) and runs the first frame (its Start: the first ResetGame).
  void BuildPage() {
    BuildStage();
    camera->SetActive(true);
    Frames(1);
  }

  // The hero as the character kit builds it, as a template in listHeroUse, with a show point
  // 4 m behind it and one object the intro hides.
  void MakeHeroTemplate() {
    engine::World& w = engine::World::Get();
    Handle<Object> root = w.CreateTemplate("HeroTemplate");
    root->SetLayer(herotest::kHero);
    body = root->AddComponent<engine::Body>();
    player = root->AddComponent<engine::ClipPlayer>();
    Handle<Object> collider = engine::CreateObject("myCollider", root);
    collider->SetLayer(herotest::kHero);
    collider->SetLocalPosition({0, 1, 0});
    collider->SetLocalScale({0.9f, 2, 0.8f});
    collider->AddComponent<engine::BoxCollider>();
    Handle<Object> ray = engine::CreateObject("pointCheckRay", root);
    ray->SetLocalPosition({0, 1, 0});
    Handle<Object> show = engine::CreateObject("PointShowHero", root);
    show->SetLocalPosition({0, 0, -4});
    Handle<Object> hidden = engine::CreateObject("MenuProp", root);

    hero = root->AddComponent<HeroController>();
    hero->myCollider = collider;
    hero->pointCheckRay = ray;
    hero->pointShowHero = show;
    hero->listObjectHide = {hidden};
    hero->aniHero = engine::HandleOf(player);
    hero->speedMoveLeftRight = 10.0f;
    hero->speedMoveBack = 10.0f;
    hero->speedJumpNormal = 8.0f;
    hero->speedJumpPower = 8.0f;
    GiveClips();
    hero->aniActionMenu = herotest::Clip("actionMenu", 2.0f);
    hero->aniOhNoMenu = herotest::Clip("ohNoMenu", kIntroSeconds);
    heroTemplate = root;
    Modules::listHeroUse = {root};
    hero = nullptr;
    player = nullptr;
    body = nullptr;
  }

  void MakeChaserTemplate() {
    chaserTemplate = engine::World::Get().CreateTemplate("Chaser");
    auto* chaser = chaserTemplate->AddComponent<EnemyController>();
    chaser->pointX = 0.5f;
    chaser->pointZNear = -3.0f;
    chaser->pointZFar = -30.0f;
  }

  // The hero the page made for this menu.
  HeroController* Hero() const {
    Object* o = Modules::mainCharacter.Get();
    return o ? o->GetComponentPtr<HeroController>() : nullptr;
  }

  // Tap to play through to the run: the intro's event, then frames until the state is play.
  bool StartRun() {
    page->ClickPlayGame(true);
    page->StartMainGame();
    return FramesUntil([] { return Modules::statusGame == StatusGame::play; }, 240) > 0;
  }

  // A touch on the page's full-screen area, in screen pixels (origin lower left).
  static engine::PointerEvent At(float x, float y) {
    engine::PointerEvent e;
    e.position = {x, y};
    e.timestamp = engine::Time::UnscaledTimeSinceStart();
    return e;
  }
  void Down(float x, float y) { page->InputButtonDown(At(x, y)); }
  void Held(float x, float y) { page->InputButtonStay(At(x, y)); }
  void Up(float x, float y) { page->InputButtonUp(At(x, y)); }

  static void BackKey() {
    engine::Frame::QueueBackPress();
    Frames(1);
  }

  bool staged = false;
  PageMainGame* page = nullptr;
  Handle<Object> camera, mainPage, menu, play, buyButtons, pageHero, pageRanking, pageShop, pageHighScore, pageOpenBox,
      rate, missions, cameraRig, policeTemplate, buyTemplate, countDown, effectTemplate, pauseDialog, heroTemplate,
      chaserTemplate;
};

// A run under way on the built page, the hero settled on the ground so jumps and rolls are
// allowed: where the swipe and release tests start.
class PageInRun : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    BuildPage();
    ASSERT_TRUE(StartRun());
    ASSERT_NE(Hero(), nullptr);
    Frames(10);
  }
};

}  // namespace pagetest
