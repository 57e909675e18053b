// The main page's recorder, reminder and rating prompt, attached and bound.
#include "content/scenes/main_page_services.h"

#include "content/ui/menu_buttons.h"
#include "content/ui/rate_dialog.h"
#include "content/ui/view_kit.h"
#include "engine/core/object.h"
#include "game/core/deactive_message_box.h"
#include "game/core/page_main_game.h"
#include "game/services/call_notifications.h"
#include "game/services/message_rate.h"
#include "game/services/recorder.h"

namespace content {

using engine::Handle;
using engine::Object;

namespace {

// The reminder may come on any day, in the evening, when a run fits best.
// clang-format off
const DayOfWeek kWeek[] = {
    {"Monday", true, "19:30"}, {"Tuesday", true, "19:30"}, {"Wednesday", true, "19:30"},
    {"Thursday", true, "19:30"}, {"Friday", true, "19:30"}, {"Saturday", true, "11:00"},
    {"Sunday", true, "11:00"},
};
// clang-format on

}  // namespace

void AddMainPageServices(Handle<Object> cameraObject, const MenuButtons& menu, PageMainGame& page, int language) {
  auto* recorder = cameraObject->AddComponent<Recorder>();
  recorder->onEnableChanged = [record = menu.record.object, stop = menu.stopRecord.object,
                               upload = menu.uploadVideo.object](bool ready) {
    for (Handle<Object> key : {record, stop, upload}) {
      if (Object* o = key.Get()) o->SetActive(ready);
    }
  };

  auto* reminder = cameraObject->AddComponent<CallNotifications>();
  reminder->dayOfWeek.assign(std::begin(kWeek), std::end(kWeek));

  const RateDialog d = BuildRateDialog(language);
  d.rateBox->AddComponent<DeactiveMessageBox>();
  auto* rate = d.rateBox->AddComponent<MessageRate>();
  rate->textTitle = d.textTitle;
  rate->textNote = d.textNote;
  rate->textButton = d.textButton;
  view::BindMethod(d.buttonRate, rate, "ButtonRateClick");
  view::BindMethod(d.buttonClose, rate, "ButtonCloseClick");
  if (Object* outside = d.outside.Get()) {
    if (auto* button = outside->GetComponentPtr<engine::Button>()) {
      view::BindMethod(view::HandleOf(button), rate, "ButtonCloseClick");
    }
  }
  page.rateBox = d.rateBox;
}

}  // namespace content
