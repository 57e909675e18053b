// The two timed boxes of the main page: once their waiting time has passed since the last use,
// a rewarded video pays free keys (CooldownKey) or free hoverboards (CooldownSkis). The wait is
// counted from the saved clock of the last use on the device's own clock, so it runs on while the
// game is closed and across restarts; the main page's key shows the seconds still to wait.
// A CooldownReward owns its settings and the handles of its dialog's widgets; the store owns the
// clock. Lifetime: on the main page's free-reward key, for the page's life.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/device/device.h"

namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine

// The whole seconds still to wait, in [0, cooldown]: a last use in the future (the clock was set
// back, or a save altered) waits the whole cooldown, never longer; one long ago waits nothing.
int CooldownSecondsLeft(const engine::DateTime& lastUse, const engine::DateTime& now, int cooldown);

class CooldownReward : public engine::Component {
 public:
  void VisitHandles(engine::HandleVisitor& v) override;

  void Update() override;  // the key's wait, and the open box's bar, each new second

  // Opens the box with its texts and its state now.
  void ShowMessageBox();
  // The bar, the status and allowClick from the saved clock.
  void UpdateTime();
  void ButtonViewAdsClick();
  void ButtonCloseClick();
  bool OnBackKey() override;  // closes the open box
  // The rewarded video's answer: true when it was watched to the end.
  void CallReward(bool watched);

  int secondsCooldown = 15;
  engine::Handle<engine::Image> runProgress;
  engine::Handle<engine::Text> textNumMenu;  // the count on the main page
  engine::Handle<engine::Object> messageBox;
  engine::Handle<engine::Text> textTitle, textInfo, textStatus;
  engine::Handle<engine::Text> textWait;  // on the main page's key: "+" when ready, else the wait
  bool allowClick = false;

  // What tells the two apart.
  struct Names {
    const char* storedTime;  // "GetKey" / "GetSkis"
    const char* reward;      // Modules::itemBonusViewAds while its video plays
  };
  virtual Names Kind() const = 0;

 private:
  int SecondsLeft();
  void ShowWait(int left);
  int shownWait_ = -1;
  int64_t lastSecond_ = -1;
};

class CooldownKey final : public engine::ComponentT<CooldownKey, CooldownReward> {
 public:
  const char* TypeName() const override { return "CooldownKey"; }
  Names Kind() const override { return {"GetKey", "Key"}; }
};

class CooldownSkis final : public engine::ComponentT<CooldownSkis, CooldownReward> {
 public:
  const char* TypeName() const override { return "CooldownSkis"; }
  Names Kind() const override { return {"GetSkis", "Skis"}; }
};
