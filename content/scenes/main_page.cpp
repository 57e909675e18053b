// The main page's wiring: what an editor does by dragging references onto the page and the
// dialogs, and by picking each button's handler.
#include "content/scenes/main_page.h"

#include <string>

#include "content/characters/power_up_models.h"
#include "content/scenes/achievement_page.h"
#include "content/scenes/high_score_page.h"
#include "content/scenes/main_page_services.h"
#include "content/scenes/open_box_page.h"
#include "content/scenes/shop_page.h"
#include "content/tuning.h"
#include "content/ui/free_reward_dialogs.h"
#include "content/ui/hero_page.h"
#include "content/ui/icon_atlas.h"
#include "content/ui/main_page_view.h"
#include "content/ui/record_dialogs.h"
#include "content/ui/run_banners.h"
#include "content/ui/run_dialogs.h"
#include "content/ui/settings_dialog.h"
#include "content/ui/social_dialogs.h"
#include "content/ui/timer_panels.h"
#include "content/ui/view_kit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/button_status.h"
#include "game/core/deactive_message_box.h"
#include "game/core/message_bonus_first.h"
#include "game/core/message_pause_game.h"
#include "game/core/message_save_me.h"
#include "game/core/message_time_count.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/update_count_time.h"
#include "game/progression/button_item_buy.h"
#include "game/progression/challenge_controller.h"
#include "game/progression/cooldown_reward.h"
#include "game/progression/message_buy_keys.h"
#include "game/progression/missions_controller.h"
#include "game/services/social_dialogs.h"
#include "game/ui/gradient.h"

namespace content {
namespace {

using engine::Handle;
using engine::Object;
using view::HandleOf;

using view::BindMethod;
using view::BindStep;

// Every dialog hides itself at the end of its close and chimes as it opens.
template <class T>
T* Dialog(Handle<Object> root) {
  root->AddComponent<DeactiveMessageBox>();
  // Returning the new component lets the caller fill in its texts and buttons. The root has to be
  // live, because it is used without a check.
  return root->AddComponent<T>();
}

void AddGradient(Handle<engine::Text> text) {
  if (engine::Text* t = text.Get()) t->GetObject().AddComponent<Gradient>();
}

// The head-start button shows a padlock until the hero may use it; a dark veil over the whole
// button reads as "not yet".
void PrepareBuyButtonTemplate(Handle<Object> button) {
  // The click goes to the ButtonItemBuy added on this same object. An object without a Button
  // still gets the component and the lock, but no click.
  auto* use = button->AddComponent<ButtonItemBuy>();
  if (auto* press = button->GetComponentPtr<engine::Button>()) press->SetClickMethod(use->Self(), "ClickButton");
  Handle<Object> lock = engine::CreateObject("IconLock", button);
  auto* rt = lock->AddComponent<engine::RectTransform>();
  rt->sizeDelta = {92, 92};
  auto* veil = lock->AddComponent<engine::Image>();
  veil->SetSprite(Icons().disc);
  // An alpha of 0.62 leaves 38% of the button's own picture showing through the dark disc.
  veil->SetColor({0.05f, 0.06f, 0.14f, 0.62f});
  // The veil lies over the button, so it must let presses through to it.
  veil->raycastTarget = false;
  // The veil starts hidden, and nothing in this function shows it; that is left to whatever
  // decides that the button is not ready yet.
  veil->SetEnabled(false);
}

// A record page on the main page's object (its fetch runs while the dialog is closed) and the
// dialog it opens: every widget the page sets, and the dialog's two keys bound to the page.
void WireRecordPage(RecordPage* page, const RecordDialog& d) {
  d.root->AddComponent<DeactiveMessageBox>();
  page->messageBox = d.root;
  page->parentContent = d.parentContent;
  page->panelWaiting = d.panelWaiting;
  page->textTitle = d.textTitle;
  page->textInfo = d.textInfo;
  page->textNote = d.textNote;
  page->textNoContent = d.textNoContent;
  page->textApplyCancel = d.textApplyCancel;
  page->imageButApplyCancel = d.imageButApplyCancel;
  page->colorApply = view::palette::kGreen;
  page->colorCancel = view::palette::kRed;
  BindMethod(d.buttonApplyCancel, page, "ButtonApplyCancelClick");
  BindMethod(d.buttonClose, page, "ButtonCloseClick");
}

}  // namespace

namespace {

// The menu's buttons call the page's handlers; their labels are the page's to relabel.
void BindMenuButtons(const MenuButtons& m, Handle<PageMainGame> self) {
  PageMainGame* page = self.Get();
  BindStep(m.ranking.button, self, [](PageMainGame& p) { p.ButtonRankingClick(); });
  BindStep(m.hero.button, self, [](PageMainGame& p) { p.ButtonHeroClick(); });
  BindStep(m.shop.button, self, [](PageMainGame& p) { p.ButtonShopClick(); });
  BindStep(m.online.button, self, [](PageMainGame& p) { p.ButtonOnlineClick(); });
  BindStep(m.setting.button, self, [](PageMainGame& p) { p.ButtonSettingClick(); });
  BindStep(m.skisMenu.button, self, [](PageMainGame& p) { p.ButtonSkisMenuClick(); });
  BindStep(m.keyMenu.button, self, [](PageMainGame& p) { p.ButtonKeyMenuClick(); });
  BindStep(m.missions.button, self, [](PageMainGame& p) { p.ButtonMissionsClick(); });
  BindStep(m.challenge.button, self, [](PageMainGame& p) { p.ButtonChallengeClick(); });
  BindStep(m.rate.button, self, [](PageMainGame& p) { p.ButtonRateClick(); });
  BindStep(m.shareFacebook.button, self, [](PageMainGame& p) { p.ButtonShareFacebook(); });
  BindStep(m.inviteFacebook.button, self, [](PageMainGame& p) { p.ButtonInviteFacebook(); });
  BindStep(m.record.button, self, [](PageMainGame& p) { p.ButtonRecord(); });
  BindStep(m.stopRecord.button, self, [](PageMainGame& p) { p.ButtonStopRecord(); });
  // With nothing to share the upload key greys out: the whole key fades through its group.
  m.uploadVideo.object->AddComponent<engine::UiGroup>();
  m.uploadVideo.object->AddComponent<ButtonStatus>()->myText = m.textButUpVideo;
  BindStep(m.uploadVideo.button, self,
           [upload = m.uploadVideo.object](PageMainGame& p) { p.ButtonUploadVideo(upload); });
  page->textButTopRun = m.textButTopRun;
  page->textButHero = m.textButHero;
  page->textButShop = m.textButShop;
  page->textButOnline = m.textButOnline;
  page->textButMission = m.textButMission;
  page->textButChallenge = m.textButChallenge;
  page->imgRecordIcon = m.imgRecordIcon;
}

// A menu button shows only when the scene has built what it opens, so the menu never offers a
// key that does nothing: a key whose dialog or page is missing, and the recorder's keys, stay
// hidden.
void ShowBuiltMenuButtons(const MenuButtons& m, const PageMainGame& page) {
  const auto showIf = [](const MenuButton& b, bool built) {
    if (Object* o = b.object.Get()) o->SetActive(built);
  };
  showIf(m.ranking, !page.containAchievement.IsNull());
  showIf(m.hero, !page.containHeroConstruct.IsNull());
  showIf(m.shop, !page.containShopItem.IsNull());
  showIf(m.online, !page.findOpponentsBox.IsNull());
  showIf(m.setting, !page.mesSetting.IsNull());
  showIf(m.skisMenu, !page.getSkisBox.IsNull());
  showIf(m.keyMenu, !page.getKeysBox.IsNull());
  showIf(m.missions, !page.missionsBox.IsNull());
  showIf(m.challenge, !page.challengeBox.IsNull());
  showIf(m.rate, !page.rateBox.IsNull());
  showIf(m.shareFacebook, !page.shareFBBox.IsNull());
  showIf(m.inviteFacebook, !page.inviteFBBox.IsNull());
  // The recorder's keys wait for the recorder to say it can record (never headless).
  showIf(m.record, false);
  showIf(m.stopRecord, false);
  showIf(m.uploadVideo, false);
}

// The share and invite dialogs of the menu's social keys.
void BuildSocialDialogs(PageMainGame& page, int language) {
  const SocialDialogView share = BuildSocialDialog(false, language);
  auto* shareBox = Dialog<MessageShareFB>(share.root);
  shareBox->textTitle = share.textTitle;
  shareBox->textNote = share.textNote;
  shareBox->textButton = share.textButton;
  BindStep(share.buttonAction, HandleOf(shareBox), [](MessageShareFB& m) { m.ButtonShareClick(); });
  BindStep(share.buttonClose, HandleOf(shareBox), [](MessageShareFB& m) { m.ButtonCloseClick(); });
  page.shareFBBox = share.root;

  const SocialDialogView invite = BuildSocialDialog(true, language);
  auto* inviteBox = Dialog<MessageInviteFB>(invite.root);
  inviteBox->textTitle = invite.textTitle;
  inviteBox->textNote = invite.textNote;
  inviteBox->textButton = invite.textButton;
  BindStep(invite.buttonAction, HandleOf(inviteBox), [](MessageInviteFB& m) { m.ButtonInviteClick(); });
  BindStep(invite.buttonClose, HandleOf(inviteBox), [](MessageInviteFB& m) { m.ButtonCloseClick(); });
  page.inviteFBBox = invite.root;
}

}  // namespace

void BuildMainPage(Handle<Object> cameraObject, const MainPageParts& parts) {
  const int language = Modules::indexLanguage;
  auto* page = cameraObject->AddComponent<PageMainGame>();
  const Handle<PageMainGame> self = HandleOf(page);

  // The main page's root holds its overlays and the characters it creates for a run.
  Handle<Object> containMainGame = engine::CreateObject("ContainMainGame");
  MainPageView v = BuildMainPageView(language);
  v.canvas->SetParent(containMainGame, false);
  page->containMainGame = containMainGame;
  page->containUIMenu = v.containUIMenu;
  page->containUIPlay = v.containUIPlay;
  page->textTapToPlay = v.textTapToPlay;
  page->textTotalSkis = v.textTotalSkis;
  page->textSkis = v.textSkis;
  page->parentSkis = v.parentSkis;
  page->textTotalKeys = v.textTotalKeys;
  page->textKey = v.textKey;
  page->parentKey = v.parentKey;
  page->textScorePlay = v.textScorePlay;
  page->textCoinPlay = v.textCoinPlay;
  page->textXPointPlay = v.textXPointPlay;
  page->textHighScore = v.textHighScore;
  page->containMesItems = v.containMesItems;
  page->containButtonBuy = v.containButtonBuy;
  page->containEffectAddPoint = v.containEffectAddPoint;
  page->panelHighScoreNow = v.panelHighScoreNow;
  page->panelViewEnemy = v.panelViewEnemy;
  page->panelGameGuide = v.panelGameGuide;
  page->panelMissions = v.panelMissions;
  page->panelChallenge = v.panelChallenge;
  page->panelBonus = v.panelBonus;
  page->panelCrackGlass = v.panelCrackGlass;
  page->panelFakeCity = parts.fakeCity;
  page->panelShowBuyItems = v.panelShowBuyItems;
  PrepareBuyButtonTemplate(v.panelShowBuyItems);
  page->panelEffectAddPoint = v.panelEffectAddPoint;
  page->buttonPause = v.buttonPause;
  auto* pauseStatus = v.buttonPause->AddComponent<ButtonStatus>();
  pauseStatus->myBackground = v.buttonPauseImage;
  if (const engine::Image* face = v.buttonPauseImage.Get()) pauseStatus->enableColorBackground = face->GetColor();
  BindStep(v.buttonPauseButton, self, [](PageMainGame& p) { p.ButtonPauseGameClick(); });

  BindMenuButtons(v.menuButtons, self);

  // The whole menu is the tap to play; during a run the touch area under everything reads the
  // swipes.
  {
    auto* area = v.containUIMenu->AddComponent<engine::Image>();
    area->SetColor({0, 0, 0, 0});
    BindStep(HandleOf(v.containUIMenu->AddComponent<engine::Button>()), self,
             [](PageMainGame& p) { p.ClickPlayGame(true); });
  }
  if (engine::TouchArea* touch = v.touchArea.Get()) {
    touch->OnDown([self](const engine::PointerEvent& e) {
      if (PageMainGame* p = self.Get()) p->InputButtonDown(e);
    });
    touch->OnUp([self](const engine::PointerEvent& e) {
      if (PageMainGame* p = self.Get()) p->InputButtonUp(e);
    });
    touch->OnHeld([self](const engine::PointerEvent& e) {
      if (PageMainGame* p = self.Get()) p->InputButtonStay(e);
    });
  }

  // Power-ups: the timer panels' templates, the models the hero wears, the run's effects (on
  // one object at the hero's place, so they outlive the hero made afresh for every run).
  const TimerPanels& timers = BuildTimerPanels(language);
  page->panelShowEatItemsLeft = timers.panelShowEatItemsLeft;
  page->panelShowEatItemsRight = timers.panelShowEatItemsRight;
  const PowerUpModels& models = BuildPowerUpModels();
  page->itemShoeLeft = models.itemShoeLeft;
  page->itemShoeRight = models.itemShoeRight;
  page->itemMagnet = models.itemMagnet;
  page->itemRocket = models.itemRocket;
  page->itemCable = models.itemCable;
  const PowerUpEffects effects = BuildPowerUpEffects(engine::CreateObject("RunEffects", containMainGame));
  page->parSpeedFly = effects.parSpeedFly;
  page->parReborn = effects.parReborn;
  page->parSkisCollider = effects.parSkisCollider;

  // Characters: the chaser waits beside the hero, the police car on the next lane.
  page->enemyLeft = parts.enemyLeft;
  page->pointStartEnemyLeft = tuning::kMenuChaser;
  page->policeCar = parts.policeCar;
  page->pointPoliceCar = tuning::kMenuPoliceCar;

  // ---- Dialogs ----------------------------------------------------------------------------
  RunDialogs d = BuildRunDialogs(language);
  {
    const SaveMeDialog& s = d.saveMe;
    auto* saveMe = Dialog<MessageSaveMe>(s.mesSaveMeBox);
    saveMe->iconCooldown = s.iconCooldown;
    saveMe->textKey = s.textKey;
    saveMe->totalTextKey = s.totalTextKey;
    saveMe->textSaveMe = s.textSaveMe;
    saveMe->textButUpVideo = s.textButUpVideo;
    saveMe->butShareVideo = s.butShareVideo;
    BindStep(s.butShareVideoButton, self, [share = s.butShareVideo](PageMainGame& pg) { pg.ButtonUploadVideo(share); });
    BindMethod(s.buttonSaveMe, saveMe, "ButtonSaveMeClick");
    BindMethod(s.outside, saveMe, "PanelOutsideClick");
    page->mesSaveMeBox = s.mesSaveMeBox;
  }
  {
    const CountTimeDialog& c = d.countTime;
    c.mesCountTime->AddComponent<DeactiveMessageBox>();
    auto* count = c.mesCountTime->AddComponent<MessageTimeCount>();
    count->textStartIn = c.textStartIn;
    c.effectCount->AddComponent<UpdateCountTime>();
    page->mesCountTime = c.mesCountTime;

    const PauseDialog& p = d.pause;
    auto* pause = Dialog<MessagePauseGame>(p.mesPauseGame);
    pause->countTimeResume = c.mesCountTime;
    pause->effectCount = c.effectCount;
    pause->butShareVideo = p.butShareVideo;
    BindStep(p.butShareVideoButton, self, [share = p.butShareVideo](PageMainGame& pg) { pg.ButtonUploadVideo(share); });
    pause->textSetting = p.textSetting;
    pause->textGoHome = p.textGoHome;
    pause->textButUpVideo = p.textButUpVideo;
    pause->textPause = p.textPause;
    const Handle<MessagePauseGame> pauseHandle = HandleOf(pause);
    auto onPause = [pauseHandle](Handle<engine::Button> button, void (MessagePauseGame::*step)()) {
      if (engine::Button* b = button.Get()) {
        b->OnClick([pauseHandle, step] {
          if (MessagePauseGame* m = pauseHandle.Get()) (m->*step)();
        });
      }
    };
    onPause(p.buttonResume, &MessagePauseGame::ButtonCloseClick);
    onPause(p.buttonHome, &MessagePauseGame::ButtonHomeClick);
    onPause(p.buttonSetting, &MessagePauseGame::ButtonSettingClick);
    page->mesPauseGame = p.mesPauseGame;
  }
  {
    const SettingsDialog settings = BuildSettingsDialog(language, d.pause.mesPauseGame, parts.curvedWorld);
    settings.mesSetting->AddComponent<DeactiveMessageBox>();
    settings.listLanguageBox->AddComponent<DeactiveMessageBox>();
    page->mesSetting = settings.mesSetting;
    page->listLanguageBox = settings.listLanguageBox;
  }
  {
    const BonusFirstDialog& b = d.bonusFirst;
    auto* bonus = Dialog<MessageBonusFirst>(b.bonusFirstBox);
    BindMethod(b.buttonBonusFirst, bonus, "ButtonCloseBox");
    page->bonusFirstBox = b.bonusFirstBox;
    page->textTitleBonusFirst = b.textTitleBonusFirst;
    page->textContentBonusFirst = b.textContentBonusFirst;
    page->textButtonBonusFirst = b.textButtonBonusFirst;
  }
  {
    const NotEnoughKeyDialog& k = d.notEnoughKey;
    auto* keys = Dialog<MessageBuyKeys>(k.mesNotEnoughKey);
    BindMethod(k.buttonApply, keys, "ButtonApply");
    BindMethod(k.buttonCancel, keys, "ButtonCancel");
    page->mesNotEnoughKey = k.mesNotEnoughKey;
    page->textNeedKeys = k.textNeedKeys;
    page->textTotalKeySave = k.textTotalKeySave;
    page->textButApply = k.textButApply;
    page->textButCancel = k.textButCancel;
  }
  // The timed boxes live on the counters' "+" keys, which show the wait; their dialogs are the
  // menu's free-hoverboard and free-keys boxes.
  for (const bool keys : {false, true}) {
    const FreeRewardDialog f = BuildFreeRewardDialog(keys, language);
    f.root->AddComponent<DeactiveMessageBox>();
    const MenuButton& key = keys ? v.menuButtons.keyMenu : v.menuButtons.skisMenu;
    CooldownReward* box = keys ? static_cast<CooldownReward*>(key.object->AddComponent<CooldownKey>())
                               : static_cast<CooldownReward*>(key.object->AddComponent<CooldownSkis>());
    box->secondsCooldown = keys ? tuning::kFreeKeysWaitSeconds : tuning::kFreeHoverboardWaitSeconds;
    box->messageBox = f.root;
    box->runProgress = f.runProgress;
    box->textTitle = f.textTitle;
    box->textInfo = f.textInfo;
    box->textStatus = f.textStatus;
    box->textNumMenu = keys ? page->textTotalKeys : page->textTotalSkis;
    if (Object* plus = key.object->FindChild("Plus").Get())
      box->textWait = HandleOf(plus->GetComponentPtr<engine::Text>());
    const Handle<CooldownReward> boxHandle = HandleOf(box);
    BindStep(f.buttonView, boxHandle, [](CooldownReward& b) { b.ButtonViewAdsClick(); });
    BindStep(f.buttonClose, boxHandle, [](CooldownReward& b) { b.ButtonCloseClick(); });
    (keys ? page->getKeysBox : page->getSkisBox) = f.root;
    (keys ? page->cooldownKey : page->cooldownSkis) = boxHandle;
  }
  {
    const MissionsDialog m = BuildMissionsDialog(language);
    auto* missions = cameraObject->AddComponent<MissionsController>();
    WireRecordPage(missions, m);
    missions->iconRequire = m.iconRequire;
    missions->iconResult = m.iconResult;
    missions->numRequire = m.numRequire;
    missions->numResult = m.numResult;
    page->missionsBox = m.root;
    const ChallengeDialog c = BuildChallengeDialog(language);
    auto* challenge = cameraObject->AddComponent<ChallengeController>();
    WireRecordPage(challenge, c);
    challenge->textValueText = c.textValueText;
    page->challengeBox = c.root;
  }
  page->butShareVideo = d.saveMe.butShareVideo;
  page->textButUpVideo = d.saveMe.textButUpVideo;
  BuildSocialDialogs(*page, language);

  // ---- Banners ----------------------------------------------------------------------------
  RunBanners banners = BuildRunBanners(language);
  banners.panelTextEffectBonus->AddComponent<DeactiveMessageBox>();
  banners.panelTextEffectWinLose->AddComponent<DeactiveMessageBox>();
  banners.panelBGEffectBonus->AddComponent<DeactiveMessageBox>();
  AddGradient(banners.textBonusTop);
  AddGradient(banners.textBonusBottom);
  AddGradient(banners.textWinLoseMain);
  page->panelTextEffectBonus = banners.panelTextEffectBonus;
  page->panelTextEffectWinLose = banners.panelTextEffectWinLose;
  page->panelBGEffectBonus = banners.panelBGEffectBonus;

  // ---- After-run pages (made after the camera, so "MainCamera" finds the camera first) --------
  page->containHighScore = BuildHighScorePage(language);
  page->containAchievement = BuildAchievementPage(language);
  page->containOpenBox = BuildOpenBoxPage(language);
  page->containHeroConstruct = BuildHeroPage(language);
  AddMainPageServices(cameraObject, v.menuButtons, *page, language);
  // Last: its own "ButtonPlay" must not be the one a search by name finds first.
  page->containShopItem = BuildShopPage(language);

  ShowBuiltMenuButtons(v.menuButtons, *page);
}

}  // namespace content
