// A situational button (share video, pause) must read as unusable when it is: not pressable, and
// drawn faded or grey.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/core/button_status.h"
#include "support/reset_process.h"

namespace {

TEST(ButtonStatusLook, DisabledButtonsCannotBePressedAndLookIt) {
  vxtest::ResetProcess();
  auto o = engine::CreateObject("ButShareVideo");
  auto* button = o->AddComponent<engine::Button>();
  auto* group = o->AddComponent<engine::UiGroup>();
  auto* background = o->AddComponent<engine::Image>();
  auto* status = o->AddComponent<ButtonStatus>();
  status->myBackground = engine::HandleOf(background);

  status->Disable();
  EXPECT_FALSE(button->Interactable());
  EXPECT_FLOAT_EQ(group->alpha, status->disableAlpha) << "a button of many pieces fades as a whole";
  EXPECT_EQ(background->GetColor(), status->disableColorBackground);

  status->Enable();
  EXPECT_TRUE(button->Interactable());
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_EQ(background->GetColor(), status->enableColorBackground);
  vxtest::ResetProcess();
}

}  // namespace
