// The rating dialog the main page opens in the menu: a title, a short note, a RATE button and a
// close button; its labels are refilled in the current language each time it opens.
#pragma once

#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace content {

struct RateDialog {
  engine::Handle<engine::Object> rateBox, outside;
  engine::Handle<engine::Text> textTitle, textNote, textButton;
  engine::Handle<engine::Button> buttonRate, buttonClose;
};

// Above the menu, with the other menu dialogs; hidden.
RateDialog BuildRateDialog(int language);

}  // namespace content
