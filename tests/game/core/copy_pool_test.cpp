// The pools that lend the run's repeated copies: a copy given back and taken again is the same
// object, back in the template's state and woken as a new copy would be; a copy waiting is out of
// every container; a copy that died where it was lent, or a pool whose parking went with its
// scene, never comes back dead; and lending many times over does not grow the world.
#include <gtest/gtest.h>

#include "engine/anim/canvas_group.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/core/copy_pool.h"
#include "support/engine_test.h"

using engine::Handle;
using engine::Object;
using engine::Vector3;

namespace {

// Counts the wake-ups a copy's components get.
class WakeCount : public engine::ComponentT<WakeCount> {
 public:
  const char* TypeName() const override { return "WakeCount"; }
  void Awake() override { ++awakes; }
  // Counted apart from Awake, because a lent copy wakes once in its life but is enabled at each
  // lending.
  void OnEnable() override { ++enables; }
  int awakes = 0;
  int enables = 0;
};

class CopyPoolTest : public vxtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    source = engine::World::Get().CreateTemplate("Badge");
    source->SetLocalScale({2, 2, 2});
    source->AddComponent<engine::CanvasGroup>()->alpha = 0.8f;
    source->AddComponent<WakeCount>();
    Handle<Object> icon = engine::CreateObject("Icon", source);
    icon->SetLocalPosition({5, 0, 0});
    icon->AddComponent<engine::RectTransform>()->anchoredPosition = {5, 0};
    icon->AddComponent<engine::Image>()->SetColor({1, 0, 0, 1});
    Handle<Object> label = engine::CreateObject("Label", source);
    label->SetActive(false);
    label->AddComponent<engine::Text>()->SetColor({0, 1, 0, 1});
    container = engine::CreateObject("Container");
  }

  CopyPool pool;
  Handle<Object> source;
  Handle<Object> container;
};

TEST_F(CopyPoolTest, ACopyTakenAgainIsTheSameObjectBackInTheTemplatesState) {
  Handle<Object> first = pool.Take(source, container);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Parent(), container);
  // Everything its use and its animations may change.
  first->SetLocalPosition({9, 9, 9});
  first->SetLocalScale({0.1f, 0.1f, 0.1f});
  first->GetComponentPtr<engine::CanvasGroup>()->alpha = 0;
  // This pointer and the label's are read again after the second Take. That works because the pool
  // returns the same object with the same children.
  Object* icon = first->FindChild("Icon").Get();
  icon->SetLocalPosition({0, 40, 0});
  icon->GetComponentPtr<engine::RectTransform>()->anchoredPosition = {0, 40};
  icon->GetComponentPtr<engine::Image>()->SetColor({0, 0, 1, 0});
  icon->GetComponentPtr<engine::Image>()->SetEnabled(false);
  icon->SetActive(false);
  Object* label = first->FindChild("Label").Get();
  label->SetActive(true);
  label->GetComponentPtr<engine::Text>()->SetColor({0, 0, 0, 0});
  // GiveBack is static and gets no pool: the copy carries a PooledCopy component that ties it to
  // where it came from.
  CopyPool::GiveBack(first);

  Handle<Object> other = engine::CreateObject("Other");
  Handle<Object> again = pool.Take(source, other);
  // An assertion that stops the test, since the icon and label pointers below belong to this very
  // object.
  ASSERT_EQ(again, first) << "one copy, lent twice";
  EXPECT_EQ(again->Parent(), other);
  EXPECT_TRUE(again->ActiveInHierarchy());
  EXPECT_EQ(again->LocalScale(), Vector3(2, 2, 2));
  // The root's position was never set on the template, so the restored value is the default and
  // not the 9, 9, 9 of the last use.
  EXPECT_EQ(again->LocalPosition(), Vector3(0, 0, 0));
  EXPECT_FLOAT_EQ(again->GetComponentPtr<engine::CanvasGroup>()->alpha, 0.8f);
  EXPECT_EQ(icon->LocalPosition(), Vector3(5, 0, 0));
  EXPECT_EQ(icon->GetComponentPtr<engine::RectTransform>()->anchoredPosition, engine::Vector2(5, 0));
  EXPECT_EQ(icon->GetComponentPtr<engine::Image>()->GetColor(), engine::Color(1, 0, 0, 1));
  EXPECT_TRUE(icon->GetComponentPtr<engine::Image>()->Enabled());
  EXPECT_TRUE(icon->ActiveSelf());
  EXPECT_FALSE(label->ActiveSelf()) << "inactive in the template, inactive again";
  EXPECT_EQ(label->GetComponentPtr<engine::Text>()->GetColor(), engine::Color(0, 1, 0, 1));
}

TEST_F(CopyPoolTest, ACopyWaitingIsOutOfItsContainerAndHidden) {
  Handle<Object> copy = pool.Take(source, container);
  CopyPool::GiveBack(copy);
  ASSERT_TRUE(copy) << "kept for the next take";
  EXPECT_EQ(container->ChildCount(), 0) << "no walk of the container finds it";
  EXPECT_FALSE(copy->ActiveInHierarchy());
  EXPECT_TRUE(PooledCopy::IsParked(*copy));
  EXPECT_EQ(pool.Parked(), 1);
  // Parking the same copy twice would let two later takes receive one object, so a second return
  // must do nothing.
  CopyPool::GiveBack(copy);
  EXPECT_EQ(pool.Parked(), 1) << "given back twice, still one";
}

TEST_F(CopyPoolTest, ACopyWakesAsANewCopyWouldEachTimeItIsLent) {
  // Fill makes the copy ahead of time but leaves it asleep; its Awake comes with the first Take.
  pool.Fill(source, 1);
  Handle<Object> copy = pool.Take(source, container);
  auto* wake = copy->GetComponentPtr<WakeCount>();
  EXPECT_EQ(wake->awakes, 1) << "made asleep, woken at its first take";
  EXPECT_EQ(wake->enables, 1);
  CopyPool::GiveBack(copy);
  // The pool holds this one copy, so the take must lend it again and the counters behind the wake
  // pointer are still the right ones.
  pool.Take(source, container);
  EXPECT_EQ(wake->awakes, 1);
  EXPECT_EQ(wake->enables, 2) << "enabled again at every take";

  CopyPool woken;
  // With the third argument true the cost of waking is paid while filling. The copy is parked
  // hidden afterwards all the same.
  woken.Fill(source, 1, true);
  // The parking object's last child is the copy just made.
  Object* parked = woken.Park()->ChildrenView().back();
  EXPECT_EQ(parked->GetComponentPtr<WakeCount>()->awakes, 1) << "woken while the pool fills";
  EXPECT_FALSE(parked->ActiveInHierarchy());
}

TEST_F(CopyPoolTest, ACopyThatDiedWhereItWasLentIsNeverHandedOutAndTheWorldDoesNotGrow) {
  size_t objects = 0;
  for (int run = 0; run < 12; ++run) {
    // A hero made and destroyed at each return to the menu, with a copy still on it.
    Handle<Object> hero = engine::CreateObject("Hero");
    // Lent to the hero and never given back, so it dies with its parent and the pool has to make a
    // new one in the next run.
    Handle<Object> copy = pool.Take(source, hero);
    ASSERT_TRUE(copy) << "run " << run;
    EXPECT_EQ(copy->Parent(), hero);
    engine::Destroy(hero);
    // A frame passes before the handles and the object count are read, so that the destruction is
    // complete.
    Frames(1);
    EXPECT_TRUE(copy.IsNull());
    EXPECT_EQ(pool.Parked(), 0);
    // The baseline is taken in the second run, because the first may add objects that stay, such
    // as the pool's parking. From then on each run must end with the same count.
    if (run == 1) objects = engine::World::Get().ObjectCount();
    if (run > 1) {
      EXPECT_EQ(engine::World::Get().ObjectCount(), objects) << "run " << run;
    }
  }
}

TEST_F(CopyPoolTest, APoolWhoseParkingWentWithItsSceneStartsAgain) {
  Handle<Object> copy = pool.Take(source, container);
  CopyPool::GiveBack(copy);
  // Destroys the parking behind the pool's back, as a scene change would, together with the copy
  // waiting under it.
  engine::Destroy(pool.Park());
  Frames(1);
  EXPECT_TRUE(copy.IsNull()) << "the waiting copies went with the parking";
  Handle<Object> fresh = pool.Take(source, container);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, copy);
  EXPECT_TRUE(fresh->ActiveInHierarchy());
  // The new copy has to find a working parking again, not the dead one.
  CopyPool::GiveBack(fresh);
  EXPECT_EQ(pool.Parked(), 1);
}

TEST_F(CopyPoolTest, AnotherTemplateEmptiesThePool) {
  Handle<Object> copy = pool.Take(source, container);
  CopyPool::GiveBack(copy);
  Handle<Object> other = engine::World::Get().CreateTemplate("Other");
  // A pool serves one template at a time. Asked for another, it drops the copies it holds and
  // makes a fresh one, as the clone's name shows.
  Handle<Object> taken = pool.Take(other, container);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->Name(), "Other(Clone)");
  Frames(1);
  EXPECT_TRUE(copy.IsNull()) << "a copy of the old template is never lent for the new one";
}

TEST_F(CopyPoolTest, ACopyFromNoPoolIsDestroyedWhenGivenBack) {
  Handle<Object> plain = engine::CreateObject("Plain", container);
  // A plain object has no PooledCopy, so there is no pool to return to. It is destroyed instead,
  // and its handle and its place in the container are gone without waiting for a frame.
  CopyPool::GiveBack(plain);
  EXPECT_TRUE(plain.IsNull());
  EXPECT_EQ(container->ChildCount(), 0);
  EXPECT_TRUE(pool.Take({}, container).IsNull()) << "no template, no copy";
}

TEST_F(CopyPoolTest, ACopyShownForAWhileReturnsOnItsOwn) {
  Handle<Object> copy = pool.Take(source, container);
  // The return is a delayed call by method name on the copy's own component.
  copy->GetComponentPtr<PooledCopy>()->Invoke("GiveBack", 0.5f);
  // 29 frames are about 0.483 s and 31 about 0.517 s. The checks stay a frame clear of 0.5 s on
  // both sides, so rounding in the summed frame times cannot decide them.
  Frames(29);
  EXPECT_EQ(copy->Parent(), container);
  Frames(2);
  EXPECT_EQ(container->ChildCount(), 0);
  EXPECT_TRUE(PooledCopy::IsParked(*copy));
  // Given back early (a reset), the timed return must not fire on its next lending.
  Handle<Object> again = pool.Take(source, container);
  again->GetComponentPtr<PooledCopy>()->Invoke("GiveBack", 0.5f);
  CopyPool::GiveBack(again);
  // The same object as before, being the only one parked. Its old call would have fallen due after
  // 30 frames, well within the 40 run here.
  Handle<Object> third = pool.Take(source, container);
  Frames(40);
  EXPECT_EQ(third->Parent(), container) << "the cancelled return stays cancelled";
}

}  // namespace
