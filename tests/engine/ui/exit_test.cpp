// The game leaves its last scene standing at exit: the world, a function-local static made before
// any canvas or falling label, is torn down after the lists they join. Each one leaving its list
// on the way must find the list still there. The sanitizer build is what sees a fault here (a
// read of freed memory); the normal build checks the process still exits cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/ui/widgets.h"
#include "ui_fixture.h"

namespace {

using ExitTeardown = vxtest::UiTest;

TEST_F(ExitTeardown, CanvasesAndFallingLabelsStillInTheWorldAtExitLeaveTheirListsCleanly) {
  EXPECT_EXIT(
      {
        auto canvas = MakeCanvas();
        MakeRect("label", canvas, 0, 0, 10, 10)->AddComponent<engine::UiBody>();
        engine::Frame::Run(1.0f / 60);
        const auto& listed = engine::Canvas::InDrawOrder();
        if (std::find(listed.begin(), listed.end(), canvas->GetComponentPtr<engine::Canvas>()) == listed.end())
          std::exit(3);  // never joined: the exit below would prove nothing
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
