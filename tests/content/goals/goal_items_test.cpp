// The day's goals as the scene data gives them and as the track shows them: every mission item
// kind and every letter the server may ask for has its icon and model, the models tell apart, and
// a mission item or letter laid in a run switches between ready copies without allocating.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/scenes/loading_scene.h"
#include "content/scenes/main_scene.h"
#include "content/track/piece_builder.h"
#include "content/ui/icon_atlas.h"
#include "content/world/goal_models.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/list_resources_game.h"
#include "game/core/modules.h"
#include "game/progression/mission_record.h"
#include "game/runner/item_information.h"
#include "game/track/piece_layout.h"
#include "support/counted_allocations.h"
#include "support/engine_test.h"
#include "vxserver/schedule.h"
#include "vxserver/wire.h"

namespace {

using engine::Handle;
using engine::Object;

const engine::Mesh* MeshOf(Handle<Object> model) {
  const auto* r = model ? model->GetComponentPtr<engine::MeshRenderer>() : nullptr;
  return r ? r->mesh.get() : nullptr;
}

// The mean colour of a mesh's vertices, which is its main colour for a one-colour model.
engine::Color MeanColour(const engine::Mesh& m) {
  float r = 0, g = 0, b = 0;
  for (const engine::Vertex& v : m.vertices) r += v.color.r, g += v.color.g, b += v.color.b;
  const float n = 255.0f * static_cast<float>(m.vertices.size());
  return {r / n, g / n, b / n, 1};
}

class GoalLists : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    holder_ = engine::CreateObject("ListResources");
    list_ = holder_->AddComponent<ListResourcesGame>();
    content::FillGoalResources(*list_);
  }
  Handle<Object> holder_;
  ListResourcesGame* list_ = nullptr;
};

TEST_F(GoalLists, EveryMissionKindTheServerSendsHasAnIconAndAModelOfItsOwn) {
  ASSERT_GE(static_cast<int>(list_->listMissions.size()), vxserver::wire::kMissionKindCount);
  std::set<const engine::Sprite*> icons;
  std::set<const engine::Mesh*> meshes;
  std::vector<engine::Color> colours;
  for (int kind = 0; kind < vxserver::wire::kMissionKindCount; ++kind) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    const ListMissionsClass& entry = list_->listMissions[static_cast<size_t>(kind)];
    ASSERT_TRUE(entry.icon);
    ASSERT_TRUE(entry.model);
    EXPECT_TRUE(entry.model->IsTemplate());
    const engine::Mesh* mesh = MeshOf(entry.model);
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(mesh->TriangleCount(), 12);
    // Big enough to read at run speed among the coins, not so big it hides a barrier behind it.
    const engine::Vector3 size = mesh->GetBounds().max - mesh->GetBounds().min;
    EXPECT_GT(std::max(size.x, size.y), 1.1f);
    EXPECT_LT(std::max({size.x, size.y, size.z}), 1.8f);
    icons.insert(entry.icon.get());
    meshes.insert(mesh);
    colours.push_back(MeanColour(*mesh));
  }
  EXPECT_EQ(icons.size(), static_cast<size_t>(vxserver::wire::kMissionKindCount));
  EXPECT_EQ(meshes.size(), static_cast<size_t>(vxserver::wire::kMissionKindCount));
  // Told apart by colour at a glance, not only by shape.
  for (size_t a = 0; a < colours.size(); ++a) {
    for (size_t b = a + 1; b < colours.size(); ++b) {
      const float d = std::abs(colours[a].r - colours[b].r) + std::abs(colours[a].g - colours[b].g) +
                      std::abs(colours[a].b - colours[b].b);
      EXPECT_GT(d, 0.25f) << "kinds " << a << " and " << b << " look alike";
    }
  }
}

TEST_F(GoalLists, EveryLetterAWordMayHoldHasItsOwnModel) {
  std::set<const engine::Mesh*> meshes;
  std::set<std::pair<int, int>> shapes;  // triangle count and width in cm
  for (char c : vxserver::wire::kChallengeLetters) {
    SCOPED_TRACE(std::string(1, c));
    const ListChallengeClass* entry = nullptr;
    for (const ListChallengeClass& e : list_->listChallenge) {
      if (e.value == std::string(1, c)) {
        entry = &e;
        break;
      }
    }
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->model);
    const engine::Mesh* mesh = MeshOf(entry->model);
    ASSERT_NE(mesh, nullptr);
    const engine::Vector3 size = mesh->GetBounds().max - mesh->GetBounds().min;
    EXPECT_NEAR(size.y, 1.5f, 0.05f) << "letters share one height";
    EXPECT_GT(size.z, 0.2f) << "a solid capital, not a flat sign";
    meshes.insert(mesh);
    shapes.insert({mesh->TriangleCount(), static_cast<int>(size.x * 100)});
  }
  EXPECT_EQ(meshes.size(), vxserver::wire::kChallengeLetters.size());
  EXPECT_EQ(shapes.size(), vxserver::wire::kChallengeLetters.size()) << "two letters built alike";
}

TEST_F(GoalLists, RewardIconsFollowTheRewardKinds) {
  const content::IconAtlas& icons = content::Icons();
  const std::vector<engine::SpriteRef> expected = {icons.coin, icons.key, icons.powerUps[0], icons.powerUps[5],
                                                   icons.powerUps[4]};
  EXPECT_EQ(list_->listIconBonus, expected);
}

TEST_F(GoalLists, EveryRecordOfTheServersBuiltInRotationReadsWithTheseLists) {
  // As the server sends them: a letter and the day in front of the record.
  for (std::string_view record : vxserver::Schedule::BuiltInMissions()) {
    SCOPED_TRACE(std::string(record));
    EXPECT_TRUE(mission_record::ReadMission("M;2030-03-01;" + std::string(record), list_->listMissions.size()));
  }
  for (std::string_view record : vxserver::Schedule::BuiltInChallenges()) {
    SCOPED_TRACE(std::string(record));
    EXPECT_TRUE(mission_record::ReadChallenge("C;2030-03-01;" + std::string(record), list_->listChallenge));
  }
}

// ---- On the track ----

class GoalsOnTrack : public GoalLists {
 protected:
  void SetUp() override {
    GoalLists::SetUp();
    Modules::listMissions = list_->listMissions;
    Modules::listChallenge = list_->listChallenge;
    Modules::statusGame = StatusGame::play;
    Modules::gameGuide = "NO";
    Modules::dataMissionsUse = "M;2027-01-03;2;10;0;500";
    Modules::indexItemMissions = 2;
    Modules::dataChallengeUse = "C;2027-01-03;DOVE;1;1,3";
    Modules::listTextRequire = {"D", "O", "V", "E"};
    Modules::listTextColect.clear();
    // The track pool holds the pieces' instances; this one lays a mission item and a letter.
    pool_ = engine::CreateObject("PoolTerrains");
    Modules::poolTerrains = pool_;
    const std::string text =
        "code: A00\nlength: 4\nvariants: -\nvariant-chance: 0\nmenu: yes\ntheme: city\n"
        ". | ?mission | . | ?letter | .\n"
        ". | . | . | . | .\n";
    ParsedLayout parsed = ParsePieceLayout("A/A00.txt", text);
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().Text();
    piece_ = engine::Instantiate(content::BuildPieceTemplate(parsed.layout), pool_);
    piece_->SetPosition({0, 0, 20});
    mission_ = Item(TypeItems::missions);
    letter_ = Item(TypeItems::challenge);
    ASSERT_NE(mission_, nullptr);
    ASSERT_NE(letter_, nullptr);
  }

  ItemInformation* Item(TypeItems kind) {
    ItemInformation* found = nullptr;
    auto walk = [&](Object& o, auto& self) -> void {
      if (auto* item = o.GetComponentPtr<ItemInformation>(); item && item->typeItem == kind) found = item;
      for (Object* child : o.ChildrenView()) self(*child, self);
    };
    walk(*piece_, walk);
    return found;
  }

  // The model on show is a copy of `model`: its mesh, under the item, and the only copy shown.
  static void ExpectShows(ItemInformation& item, Handle<Object> model) {
    ASSERT_TRUE(item.startNow);
    ASSERT_TRUE(item.meshShow);
    EXPECT_TRUE(item.GetObject().ActiveSelf());
    EXPECT_TRUE(item.meshShow->ActiveSelf());
    EXPECT_EQ(item.meshShow->Parent(), item.GetObject().Self());
    EXPECT_EQ(MeshOf(item.meshShow), MeshOf(model));
    int shown = 0;
    for (Object* child : item.GetObject().ChildrenView()) shown += child->ActiveSelf();
    EXPECT_EQ(shown, 1);
  }

  // Laid again, as the generator lays a piece from the pool.
  static void Lay(ItemInformation& item) {
    item.GetObject().SetActive(true);
    item.ResetItem();
    item.CallStart();
  }

  Handle<Object> pool_, piece_;
  ItemInformation* mission_ = nullptr;
  ItemInformation* letter_ = nullptr;
};

TEST_F(GoalsOnTrack, TheMenuResetReadiesEveryModelAndARunOnlySwitchesThem) {
  Modules::PrepareRunCopies();
  EXPECT_EQ(mission_->listShownModels.size(), list_->listMissions.size());
  EXPECT_EQ(letter_->listShownModels.size(), list_->listChallenge.size());
  for (Handle<Object> copy : mission_->listShownModels) EXPECT_FALSE(copy->ActiveSelf());
  // A second reset makes nothing more.
  Modules::PrepareRunCopies();
  EXPECT_EQ(mission_->listShownModels.size(), list_->listMissions.size());

  // Every kind and every letter shown once: the copies are the ready ones, none is made. (A copy
  // shown for the first time may still grow the engine's list of drawn renderers to a new peak.)
  auto cycle = [&] {
    for (int kind = 0; kind < static_cast<int>(list_->listMissions.size()); ++kind) {
      Modules::indexItemMissions = kind;
      Lay(*mission_);
      ExpectShows(*mission_, list_->listMissions[static_cast<size_t>(kind)].model);
    }
    Modules::listTextRequire = {"V", "E", "X", "A", "D", "R", "O", "M"};
    for (size_t n = 0; n < Modules::listTextRequire.size(); ++n) {
      Modules::listTextColect.resize(n);
      Lay(*letter_);
      ExpectShows(*letter_,
                  list_->listChallenge[content::kChallengeLetters.find(Modules::listTextRequire[n][0])].model);
      EXPECT_EQ(letter_->indexText, static_cast<int>(n));
      EXPECT_EQ(letter_->valueText, Modules::listTextRequire[n]);
    }
    Modules::listTextColect.clear();
  };
  Modules::listTextColect.reserve(8);
  cycle();
  EXPECT_EQ(mission_->listShownModels.size(), list_->listMissions.size());
  EXPECT_EQ(letter_->listShownModels.size(), list_->listChallenge.size());
  // From then on a laid goal item only switches copies.
  const long before = vxtest::Allocations();
  cycle();
  EXPECT_EQ(vxtest::Allocations(), before) << "starting a goal item allocated in a run";
}

TEST_F(GoalsOnTrack, AnItemLaidBeforeAnyResetCopiesItsModelOnceAndKeepsIt) {
  Lay(*mission_);
  ExpectShows(*mission_, list_->listMissions[2].model);
  EXPECT_EQ(mission_->listShownModels.size(), 1u);
  const long before = vxtest::Allocations();
  for (int i = 0; i < 5; ++i) Lay(*mission_);
  EXPECT_EQ(vxtest::Allocations(), before);
  EXPECT_EQ(mission_->listShownModels.size(), 1u);
  ExpectShows(*mission_, list_->listMissions[2].model);
}

TEST_F(GoalsOnTrack, WithoutATakenRecordNothingShows) {
  Modules::PrepareRunCopies();
  Modules::dataMissionsUse.clear();
  Modules::dataChallengeUse.clear();
  Lay(*mission_);
  Lay(*letter_);
  EXPECT_FALSE(mission_->GetObject().ActiveSelf());
  EXPECT_FALSE(letter_->GetObject().ActiveSelf());
}

// The real pool under the main scene: its first menu reset readies every mission item and letter
// the designers' pieces place.
TEST_F(GoalLists, TheMainScenesMenuResetReadiesEveryGoalItemOfThePool) {
  Modules::listMissions = list_->listMissions;
  Modules::listChallenge = list_->listChallenge;
  content::RegisterAll();
  content::BuildMainSceneWithReadyPool(false);
  vxtest::Frames(2);
  ASSERT_TRUE(Modules::poolTerrains);
  int missions = 0, letters = 0;
  auto walk = [&](Object& o, auto& self) -> void {
    if (auto* item = o.GetComponentPtr<ItemInformation>()) {
      if (item->typeItem == TypeItems::missions || item->typeItem == TypeItems::challenge) {
        const bool mission = item->typeItem == TypeItems::missions;
        (mission ? missions : letters) += 1;
        EXPECT_EQ(item->listShownModels.size(), mission ? list_->listMissions.size() : list_->listChallenge.size())
            << o.Parent()->Name();
        for (Handle<Object> copy : item->listShownModels) EXPECT_FALSE(copy->ActiveSelf());
      }
    }
    for (Object* child : o.ChildrenView()) self(*child, self);
  };
  walk(*Modules::poolTerrains, walk);
  EXPECT_GE(missions, 3) << "the pieces place mission items";
  EXPECT_GE(letters, 5) << "the pieces place letters";
}

}  // namespace

namespace {

// The run's panels on the real main scene: after the first of each, a mission item or letter
// picked up (but the last) costs no allocation: the labels are made in the menu and only
// changed.
TEST_F(GoalLists, PickingUpItemsAndLettersInARunAllocatesNothingOnThePanels) {
  Modules::listMissions = list_->listMissions;
  Modules::listChallenge = list_->listChallenge;
  Modules::listIconBonus = list_->listIconBonus;
  content::RegisterAll();
  content::BuildMainSceneWithReadyPool(false);
  vxtest::Frames(2);
  ASSERT_TRUE(Modules::panelMissions);
  ASSERT_TRUE(Modules::panelChallenge);
  Modules::dataMissionsUse = "M;2030-03-01;1;10;0;500";
  Modules::dataChallengeUse = "C;2030-03-01;VEXADROME;1;3,6";
  Modules::ResetMissions();
  Modules::ResetChallenge();
  Modules::CountMissionItem();
  Modules::CountChallengeLetter(0);
  const long before = vxtest::Allocations();
  for (int i = 0; i < 7; ++i) Modules::CountMissionItem();
  for (int i = 1; i < 8; ++i) Modules::CountChallengeLetter(i);
  EXPECT_EQ(vxtest::Allocations() - before, 0);
  EXPECT_EQ(Modules::runItemMissions, 8);
  EXPECT_EQ(Modules::listTextColect.size(), 8u);
}

}  // namespace
