// What the player owns kept sound against the templates (a hand-edited save), and the board
// look that follows the chosen board.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/modules.h"
#include "game/progression/change_mesh_hoverboard.h"
#include "game/progression/hero_ownership.h"
#include "support/engine_test.h"

namespace {

using Codes = std::vector<std::string>;

struct Owned {
  const char* what;
  Codes saved, known, expected;
};
void PrintTo(const Owned& o, std::ostream* os) { *os << o.what; }

class CleanOwned : public ::testing::TestWithParam<Owned> {};

TEST_P(CleanOwned, KeepsKnownCodesOnceWithTheStarter) {
  Codes owned = GetParam().saved;
  hero_ownership::CleanOwned(owned, GetParam().known);
  EXPECT_EQ(owned, GetParam().expected);
}

const Codes kKnown{"001", "002", "003"};
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, CleanOwned, ::testing::Values(
    Owned{"fresh", {"001"}, kKnown, {"001"}},
    Owned{"bought_in_order", {"001", "003", "002"}, kKnown, {"001", "003", "002"}},
    Owned{"repeated", {"001", "002", "002", "001"}, kKnown, {"001", "002"}},
    Owned{"unknown_and_empty", {"001", "999", "", "xyz", "003"}, kKnown, {"001", "003"}},
    Owned{"starter_missing", {"002"}, kKnown, {"001", "002"}},
    Owned{"nothing_saved", {}, kKnown, {"001"}},
    Owned{"no_templates_yet", {"002", "002", "777"}, {}, {"001", "002", "777"}}));
// clang-format on

TEST(CleanChoice, AChoiceNotOwnedFallsBackToTheStarter) {
  for (const char* chosen : {"999", "", "003"}) {
    std::string c = chosen;
    hero_ownership::CleanChoice(c, {"001", "002"});
    EXPECT_EQ(c, "001") << chosen;
  }
  std::string owned = "002";
  hero_ownership::CleanChoice(owned, {"001", "002"});
  EXPECT_EQ(owned, "002");
}

class ChangeMeshHoverboardTest : public vxtest::EngineTest {};

TEST_F(ChangeMeshHoverboardTest, ShownBoardsTakeTheChosenBoardsLook) {
  auto meshA = std::make_shared<engine::Mesh>();
  auto meshB = std::make_shared<engine::Mesh>();
  auto matA = engine::Material::Create();
  auto matB = engine::Material::Create();
  engine::Handle<engine::Object> board = engine::CreateObject("Board");
  auto* renderer = board->AddComponent<engine::MeshRenderer>(meshA, matA);
  engine::Handle<engine::Object> look = engine::CreateObject("Look", board);
  look->SetActive(false);
  auto* change = look->AddComponent<ChangeMeshHoverboard>();
  change->listMeshHoverboard = {{"001", meshA, matA}, {"002", meshB, matB}};

  Modules::codeSkisUse = "002";
  look->SetActive(true);
  EXPECT_EQ(renderer->mesh, meshB);
  EXPECT_EQ(renderer->materials[0], matB);
  // An unknown choice leaves the look as it was.
  look->SetActive(false);
  Modules::codeSkisUse = "999";
  look->SetActive(true);
  EXPECT_EQ(renderer->mesh, meshB);
  look->SetActive(false);
  Modules::codeSkisUse = "001";
  look->SetActive(true);
  EXPECT_EQ(renderer->mesh, meshA);
}

}  // namespace
