// Objects and components made after others were destroyed take their memory: a recycled object
// must start exactly as a new one, its old handles stay dead, and a copy built from recycled
// parts is the same as one built from fresh memory.
#include <gmock/gmock.h>

#include "core_fixture.h"
#include "engine/core/internal/block_pool.h"
#include "engine/core/internal/world_frame.h"
#include "engine/core/pool_allocator.h"

using engine::Handle;
using engine::Object;
using engine::Vector3;
using vxtest::CoreTest;

namespace {

struct Payload : engine::ComponentT<Payload> {
  const char* TypeName() const override { return "Payload"; }
  void VisitHandles(engine::HandleVisitor& v) override { v(partner); }
  Handle<Object> partner;
  engine::PooledVector<int> values;  // copied with the component, from the pool
  std::string label;
};

// Leaves every field a recycled object could carry over changed from a new object's.
Handle<Object> MakeWornTree(const char* name) {
  auto root = engine::CreateObject(name);
  root->SetLayer(5);
  root->SetLocalPosition({1, 2, 3});
  root->SetLocalScale({2, 2, 2});
  for (int i = 0; i < 6; ++i) {
    auto child = engine::CreateObject("a child with a name too long for the short-string room", root);
    child->SetActive(i % 2 == 0);
    auto* p = child->AddComponent<Payload>();
    p->values.assign(40, i);
    p->label = "a label long enough to live on the heap";
  }
  return root;
}

void DestroyAndSweep(Handle<Object> root) {
  engine::Destroy(root);
  engine::WorldFrame::RunDestroyQueue();
  // A test world has few components, so the sweep that hands freed memory back comes at once
  // with the reset between tests.
  vxtest::ResetProcess();
}

}  // namespace

TEST_F(CoreTest, ObjectsMadeAfterADestroyStartAsNewOnesAndOldHandlesStayDead) {
  std::vector<Handle<Object>> old;
  Handle<Object> root = MakeWornTree("worn");
  for (Object* c : root->ChildrenView()) old.push_back(c->Self());
  old.push_back(root);
  DestroyAndSweep(root);

  for (int i = 0; i < 8; ++i) {
    auto o = engine::CreateObject("new");
    EXPECT_EQ(o->Name(), "new");
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_TRUE(o->ActiveInHierarchy());
    EXPECT_EQ(o->Layer(), 0);
    EXPECT_EQ(o->ChildCount(), 0);
    EXPECT_TRUE(o->ComponentsView().empty());
    EXPECT_EQ(o->LocalPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(o->LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(o->Parent().Get(), nullptr);
  }
  for (Handle<Object> h : old) EXPECT_TRUE(h.IsNull()) << "a handle to a destroyed object must stay dead";
}

TEST_F(CoreTest, ACopyFromRecycledPartsEqualsACopyFromFreshMemory) {
  auto build = [] {
    auto source = engine::World::Get().CreateTemplate("source");
    auto leaf = engine::CreateObject("leaf", source);
    auto* p = source->AddComponent<Payload>();
    p->partner = leaf;
    p->values = {1, 2, 3};
    p->label = "authored";
    leaf->SetActive(false);
    return source;
  };
  auto check = [](Handle<Object> copy) {
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Name(), "source(Clone)");
    auto* p = copy->GetComponentPtr<Payload>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->values, (engine::PooledVector<int>{1, 2, 3}));
    EXPECT_EQ(p->label, "authored");
    ASSERT_EQ(copy->ChildCount(), 1);
    Object* leaf = copy->ChildrenView().front();
    EXPECT_EQ(p->partner.Get(), leaf) << "the copy's handle points into the copy";
    EXPECT_FALSE(leaf->ActiveSelf());
    EXPECT_EQ(leaf->Name(), "leaf");
  };
  check(engine::Instantiate(build()));

  DestroyAndSweep(MakeWornTree("worn"));
  check(engine::Instantiate(build()));
}

TEST_F(CoreTest, AComponentsMemoryIsReusedByTheNextOfItsSize) {
  if (!engine::BlockPool::kEnabled) GTEST_SKIP() << "sanitized builds give every block back to the heap";
  auto o = engine::CreateObject("holder");
  auto* first = o->AddComponent<Payload>();
  const void* block = first;
  engine::DestroyComponent(engine::HandleOf(first));
  engine::WorldFrame::RunDestroyQueue();
  vxtest::ResetProcess();
  const size_t waiting = engine::BlockPool::FreeBlocks();
  EXPECT_GT(waiting, 0u);
  auto again = engine::CreateObject("holder");
  auto* second = again->AddComponent<Payload>();
  EXPECT_EQ(static_cast<const void*>(second), block);
  EXPECT_TRUE(second->values.empty());
  EXPECT_TRUE(second->label.empty());
  EXPECT_EQ(engine::BlockPool::FreeBlocks(), waiting - 1);
}

TEST_F(CoreTest, RoomReservedForACopyIsTakenByItAndWakesNothing) {
  if (!engine::BlockPool::kEnabled) GTEST_SKIP() << "sanitized builds keep no room";
  auto makeFigure = [](const char* name) {
    auto figure = engine::World::Get().CreateTemplate(name);
    figure->AddComponent<vxtest::Recorder>();
    for (int i = 0; i < 5; ++i) {
      auto limb = engine::CreateObject("limb", figure);
      limb->AddComponent<Payload>()->values.assign(12, i);
    }
    return figure;
  };
  auto source = makeFigure("figure");
  auto other = makeFigure("other");
  engine::World::Get().ReserveCopyRoom(source, 2);
  EXPECT_TRUE(TakeTrace().empty()) << "reserving room must not run any component's lifecycle";
  EXPECT_EQ(engine::World::Get().ObjectCount(), 13u) << "no object is made alive";

  // The copies hang under a holder with room for them, so no list of the scene grows meanwhile.
  auto holder = engine::CreateObject("holder");
  holder->ReserveChildren(4);
  // A copy of something else in between must not take the room held for `source`.
  engine::Instantiate(other, holder);
  for (int n = 0; n < 2; ++n) {
    const size_t free = engine::BlockPool::FreeBlocks();
    auto copy = engine::Instantiate(source, holder);
    // The held room (six components, five value lists) goes back to the pool and the copy takes
    // it: fresh memory would leave the pool eleven blocks fuller.
    EXPECT_LE(engine::BlockPool::FreeBlocks(), free + 1) << "copy " << n;
    ASSERT_EQ(copy->ChildCount(), 5);
    EXPECT_EQ(copy->ChildrenView()[3]->GetComponentPtr<Payload>()->values, engine::PooledVector<int>(12, 3));
  }
}

namespace {

struct Timer : engine::ComponentT<Timer> {
  const char* TypeName() const override { return "Timer"; }
  float left = 0;
};

}  // namespace

TEST_F(CoreTest, ComponentRoomKeptAheadIsCountedOnceAndTopsUp) {
  if (!engine::BlockPool::kEnabled) GTEST_SKIP() << "sanitized builds keep no room";
  const size_t before = engine::BlockPool::FreeBlocks();
  engine::World::Get().ReserveComponents<Timer>(3);
  const size_t kept = engine::BlockPool::FreeBlocks();
  EXPECT_GE(kept, before);
  EXPECT_LE(kept, before + 3);
  // Asked again, the room already there is enough; asked for more, only the rest is added.
  engine::World::Get().ReserveComponents<Timer>(3);
  EXPECT_EQ(engine::BlockPool::FreeBlocks(), kept);
  engine::World::Get().ReserveComponents<Timer>(5);
  EXPECT_EQ(engine::BlockPool::FreeBlocks(), kept + 2);
}
