// Handles that go null at Destroy, slot reuse, deep copies with internal references remapped,
// transforms under parenting.
#include <gmock/gmock.h>

#include "core_fixture.h"
#include "engine/core/internal/world_frame.h"

using engine::Handle;
using engine::Object;
using engine::Vector3;
using vxtest::CoreTest;

namespace {

// A component with references inside and outside its subtree, the way game components hold
// their bones, panels and shared managers.
struct Linker : engine::ComponentT<Linker> {
  const char* TypeName() const override { return "Linker"; }
  // A handle field left out of this list is never shown to the visitor, so a new one needs its own
  // line here. The plain value authored is not a handle and reaches the copy without being listed.
  void VisitHandles(engine::HandleVisitor& v) override {
    v(self);
    v(child);
    v(outside);
    v(siblingComponent);
    v(list);
  }
  Handle<Object> self, child, outside;
  Handle<Linker> siblingComponent;
  std::vector<Handle<Object>> list;
  int authored = 0;
};

}  // namespace

TEST_F(CoreTest, HandlesReadNullFromDestroyAndStayNullAfterReuse) {
  auto a = engine::CreateObject("a");
  auto child = engine::CreateObject("child", a);
  auto comp = engine::HandleOf(child->AddComponent<vxtest::Recorder>());
  engine::Destroy(a);
  EXPECT_TRUE(a.IsNull());
  EXPECT_TRUE(child.IsNull()) << "the subtree dies with its root";
  EXPECT_TRUE(comp.IsNull()) << "components die with their object";
  EXPECT_TRUE(engine::Find("child").IsNull()) << "a dead object leaves every search at once";
  EXPECT_EQ(engine::World::Get().Roots().size(), 0u);

  engine::WorldFrame::RunDestroyQueue();
  // New objects reuse the freed slots; the old handles must not see them.
  std::vector<Handle<Object>> fresh;
  for (int i = 0; i < 4; ++i) fresh.push_back(engine::CreateObject("fresh"));
  EXPECT_TRUE(a.IsNull());
  EXPECT_TRUE(child.IsNull());
  bool reused = false;
  for (auto& h : fresh) reused = reused || h.Index() == a.Index() || h.Index() == child.Index();
  EXPECT_TRUE(reused) << "the slot should be reused (otherwise this test proves nothing)";
}

TEST_F(CoreTest, DestroyThenRebuildInOneFrameFindsOnlyTheNew) {
  auto parent = engine::CreateObject("Buttons");
  engine::CreateObject("Skis", parent);
  // The destroy queue is not run in this test, so the old child is dead but not yet swept when its
  // namesake is made. Both the count and the search must pass over it already.
  for (Handle<Object> c : parent->Children()) engine::Destroy(c);
  engine::CreateObject("Skis", parent);
  ASSERT_EQ(parent->ChildCount(), 1);
  EXPECT_EQ(parent->FindChild("Skis"), parent->Child(0));
}

TEST_F(CoreTest, DelayedDestroyCountsGameTimeEvenWhileInactive) {
  auto o = engine::CreateObject("fx");
  engine::Destroy(o, 0.5f);
  o->SetActive(false);
  Frames(30);  // 0.483 s: frame 31 begins at 0.5
  EXPECT_FALSE(o.IsNull());
  Frames(1);
  EXPECT_TRUE(o.IsNull());
}

TEST_F(CoreTest, CopiesRemapInsideReferencesAndKeepOutsideOnes) {
  auto outside = engine::CreateObject("Manager");
  auto tpl = engine::World::Get().CreateTemplate("Hero");
  auto bone = engine::CreateObject("Spine", tpl);
  auto* top = tpl->AddComponent<Linker>();
  auto* inner = bone->AddComponent<Linker>();
  top->self = tpl;
  top->child = bone;
  top->outside = outside;
  top->siblingComponent = engine::HandleOf(inner);
  // The list mixes targets inside and outside the subtree, so each element has to be judged by
  // itself: bone and tpl are redirected, outside is kept, and the order stays.
  top->list = {bone, outside, tpl};
  top->authored = 7;
  // Disabled before the copy is made, so that a copy which simply enabled its components would be
  // caught.
  inner->SetEnabled(false);

  auto copy = engine::Instantiate(tpl, Vector3(1, 2, 3));
  auto copyBone = copy->FindChild("Spine");
  auto* ctop = copy->GetComponentPtr<Linker>();
  ASSERT_TRUE(ctop && copyBone);
  EXPECT_EQ(ctop->self, copy);
  EXPECT_EQ(ctop->child, copyBone);
  EXPECT_EQ(ctop->outside, outside) << "references out of the subtree stay";
  EXPECT_EQ(ctop->siblingComponent, copyBone->GetComponent<Linker>());
  EXPECT_THAT(ctop->list, ::testing::ElementsAre(copyBone, outside, copy));
  EXPECT_EQ(ctop->authored, 7);
  EXPECT_FALSE(copyBone->GetComponentPtr<Linker>()->Enabled()) << "enabled flags are copied";
  EXPECT_EQ(copy->Position(), Vector3(1, 2, 3));
  EXPECT_EQ(copyBone->Name(), "Spine") << "only the root gets (Clone)";
  // The template itself is untouched.
  EXPECT_EQ(top->child, bone);
}

TEST_F(CoreTest, CopyDoesNotCarryTimedCalls) {
  auto src = engine::CreateObject("src");
  auto* r = src->AddComponent<vxtest::Recorder>();
  // No frame runs in this test, so the call is still pending on the source when the copy is made
  // and when both are asked.
  r->Invoke("Ping", 0.1f);
  auto copy = engine::Instantiate(src);
  EXPECT_TRUE(r->IsInvoking("Ping"));
  EXPECT_FALSE(copy->GetComponentPtr<vxtest::Recorder>()->IsInvoking("Ping"));
}

TEST_F(CoreTest, ParentingKeepsWorldPlacementByDefault) {
  auto parent = engine::CreateObject("rig");
  parent->SetPosition({10, 0, 0});
  parent->SetEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  auto child = engine::CreateObject("cam");
  child->SetPosition({10, 0, 5});

  // The world offset from the parent is (0, 0, 5). Undoing the 90 degree turn and the scale of 2
  // gives a local position of (-2.5, 0, 0) and a local scale of 0.5, which put the child back
  // where it was.
  child->SetParent(parent);  // keepWorld
  EXPECT_NEAR(glm::distance(child->Position(), Vector3(10, 0, 5)), 0, 1e-4);
  EXPECT_NEAR(glm::distance(child->LossyScale(), Vector3(1, 1, 1)), 0, 1e-5);

  auto other = engine::CreateObject("item");
  other->SetLocalPosition({0, 0, 1});
  other->SetParent(parent, false);  // local values kept: +z turned to +x, doubled
  EXPECT_NEAR(glm::distance(other->Position(), Vector3(12, 0, 0)), 0, 1e-4);
  EXPECT_NEAR(glm::distance(parent->InverseTransformPoint(other->Position()), Vector3(0, 0, 1)), 0, 1e-4);
}

TEST_F(CoreTest, EulerAnglesFollowTheAxisConventions) {
  struct Row {
    Vector3 euler, axisIn, axisOut;
  };
  const Row rows[] = {
      {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},  // +90 about x: +y to +z
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},  // about y: +z to +x
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},  // about z: +x to +y
  };
  for (const Row& r : rows) {
    Vector3 got = engine::EulerToQuaternion(r.euler) * r.axisIn;
    EXPECT_NEAR(glm::distance(got, r.axisOut), 0, 1e-5);
  }
  auto o = engine::CreateObject("o");
  // Angles are read back in the range from 0 up to 360, so -30 returns as 330 while 200 and 10
  // come back as given. Code that compares angles must allow for this.
  o->SetEulerAngles({-30, 200, 10});
  Vector3 back = o->EulerAngles();
  EXPECT_NEAR(back.x, 330, 1e-3);
  EXPECT_NEAR(back.y, 200, 1e-3);
  EXPECT_NEAR(back.z, 10, 1e-3);
}

TEST_F(CoreTest, FindIsFirstActiveInCreationOrder) {
  // Both objects share a name, so only activity and creation order can decide between them: b wins
  // while a is inactive, and a wins again once it is back.
  auto a = engine::CreateObject("Dup");
  auto b = engine::CreateObject("Dup");
  a->SetActive(false);
  EXPECT_EQ(engine::Find("Dup"), b);
  a->SetActive(true);
  EXPECT_EQ(engine::Find("Dup"), a);
  b->SetParent(a);  // moving in the tree does not change creation order
  EXPECT_EQ(engine::Find("Dup"), a);
}

TEST_F(CoreTest, LayersByName) {
  engine::World::Get().SetLayerName(8, "RNX-Terrain");
  EXPECT_EQ(engine::NameToLayer("Default"), 0);
  EXPECT_EQ(engine::NameToLayer("RNX-Terrain"), 8);
  // An unknown name gives -1, which cannot be confused with the valid layer 0 of "Default".
  EXPECT_EQ(engine::NameToLayer("nope"), -1);
  EXPECT_EQ(engine::LayerToName(8), "RNX-Terrain");
  EXPECT_EQ(engine::LayerToName(40), "");
}
