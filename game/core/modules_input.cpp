// The shared function behind the sensitivity slider: the swipe thresholds of the main page.
#include "game/core/modules.h"
#include "game/core/page_main_game.h"

void Modules::UpdateValueSensitivity() {
  // Without the main scene (the loading scene, tools) there are no thresholds to adjust.
  if (PageMainGame* page = PageMainGame::Find()) page->ApplySensitivity(valueSensitivity);
}
