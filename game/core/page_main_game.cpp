// The main page (being written).
#include "game/core/page_main_game.h"

#include "engine/core/world.h"

void PageMainGame::VisitHandles(engine::HandleVisitor&) {}
void PageMainGame::RegisterMethods(engine::MethodTable<PageMainGame>&) {}
PageMainGame* PageMainGame::Find() {
  engine::Object* camera = engine::Find("MainCamera").Get();
  return camera ? camera->GetComponentPtr<PageMainGame>() : nullptr;
}
void PageMainGame::Awake() {}
void PageMainGame::Start() {}
void PageMainGame::Update() {}
bool PageMainGame::OnBackKey() { return false; }
void PageMainGame::ResetGame() {}
void PageMainGame::ClickPlayGame(bool) {}
void PageMainGame::StartMainGame() {}
void PageMainGame::ShowMissionsChallenge() {}
void PageMainGame::ReCreateButtonItemBuys() {}
void PageMainGame::UpdateKeys() {}
void PageMainGame::UpdateNeedKeys(int) {}
void PageMainGame::ButtonStopRecord() {}
void PageMainGame::ChangeAllLanguage() {}
bool PageMainGame::CheckNoMessageShow() const { return true; }
void PageMainGame::InputButtonDown(const engine::PointerEvent&) {}
void PageMainGame::InputButtonUp(const engine::PointerEvent&) {}
void PageMainGame::InputButtonStay(const engine::PointerEvent&) {}
void PageMainGame::ReadKeys() {}
void PageMainGame::ButtonPauseGameClick() {}
void PageMainGame::ButtonSettingClick() {}
void PageMainGame::ButtonRecord() {}
void PageMainGame::ButtonUploadVideo(ObjectRef) {}
void PageMainGame::EffectAddSkisKeys() {}
void PageMainGame::UpdateNewTotalSkis() {}
void PageMainGame::UpdateNewTotalKey() {}
void PageMainGame::ResetDoubleTap() {}
void PageMainGame::ShowRateBox() {}
void PageMainGame::CheckAvatarEnemy() {}
void PageMainGame::AudoHideChallenge() {}
void PageMainGame::HideCarPolice() {}
void PageMainGame::CreateCharacters() {}
void PageMainGame::CheckTapNow() {}
void PageMainGame::SetupCharacterStart() {}
void PageMainGame::SetupCharacterPlay() {}
void PageMainGame::CreateButtonItemBuys() {}
void PageMainGame::CallButtonItemBuy(float, float, const engine::SpriteRef&, int, const std::string&) {}
