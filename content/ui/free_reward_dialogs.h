// The main page's two timed-box dialogs, free hoverboards and free keys: the good's picture, the
// note, the bar that fills while the wait runs, the video button with the status on it, and a
// close key. Built hidden; the timed box on the main page's key fills and opens them.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace content {

struct FreeRewardDialog {
  engine::Handle<engine::Object> root;
  engine::Handle<engine::Text> textTitle, textInfo, textStatus;
  engine::Handle<engine::Image> runProgress;
  engine::Handle<engine::Button> buttonView, buttonClose;
};

// "GetSkisBox" (keys false) or "GetKeysBox".
FreeRewardDialog BuildFreeRewardDialog(bool keys, int language);

}  // namespace content
