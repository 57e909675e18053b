// The pause dialog (being written).
#include "game/core/message_pause_game.h"

void MessagePauseGame::RegisterMethods(engine::MethodTable<MessagePauseGame>&) {}
void MessagePauseGame::ShowMessageBox() {}
void MessagePauseGame::UpdateLanguages() {}
void MessagePauseGame::ButtonCloseClick() {}
void MessagePauseGame::ButtonHomeClick() {}
void MessagePauseGame::ButtonSettingClick() {}
bool MessagePauseGame::OnBackKey() { return false; }
