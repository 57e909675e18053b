// The phone services' parts of the main page: the recorder (its keys show while recording is
// possible), the reminder with its weekday table, and the rating dialog with its prompt.
#pragma once

#include "engine/core/handle.h"

namespace engine {
class Object;
}
class PageMainGame;

namespace content {

struct MenuButtons;

// On the page's object; the rating dialog goes into page.rateBox.
void AddMainPageServices(engine::Handle<engine::Object> cameraObject, const MenuButtons& menu, PageMainGame& page,
                         int language);

}  // namespace content
