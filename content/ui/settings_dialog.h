// The settings dialog: a panel of eight rows (a label on the left, the value on the right: the
// language with its flag, music, game sounds, level of effects, sky effects, sensitivity as a
// slider, competitor, curved world), the privacy and quit buttons under them and a close button
// on the corner; with MessageSetting on its root and every control bound to its handler. Each
// control's object is named after its handler ("ButtonVolumeBG" for ButtonVolumeBGClick). The
// language list it opens sits on its own canvas above it, so the back key reaches the list first,
// then the settings, then the pause dialog under them.
// Builds objects only; the scene owns them. Both dialogs are hidden and pop on unscaled time,
// since they also open over the paused game.
#pragma once

#include "content/ui/run_dialogs.h"
#include "engine/core/handle.h"

class MessageSetting;

namespace engine {
class Object;
}

namespace content {

struct SettingsDialog {
  engine::Handle<engine::Object> mesSetting;
  engine::Handle<MessageSetting> setting;
  engine::Handle<engine::Object> listLanguageBox;
};

// In language `language`; `pauseBox` is the pause dialog the language list redraws after a
// choice, `curvedWorld` the scene object the curved-world switch shows and hides.
SettingsDialog BuildSettingsDialog(int language, engine::Handle<engine::Object> pauseBox,
                                   engine::Handle<engine::Object> curvedWorld);

// Above the run dialogs (the pause and its count-down), the language list above the settings.
inline constexpr int kSettingsSortOrder = kRunDialogSortOrder + 4;
inline constexpr int kLanguageListSortOrder = kRunDialogSortOrder + 6;

}  // namespace content
