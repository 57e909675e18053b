// The hero's contacts: which side a touch is on (measured in the body's own space, adjusted by the
// obstacle), landing by itself after a jump, standing on a train roof reached up a ramp of a real
// piece, running off an edge, the side hit with its move back, the wall ride, the crash of each
// kind and its wait before the save-me dialog, the catch after two stumbles, the hoverboard taking
// a crash, the tutorial's free stumbles, and contacts outside a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/track/piece_builder.h"
#include "engine/physics/contact.h"
#include "game/runner/barrier_controller.h"
#include "game/runner/item_information.h"
#include "game/runner/panel_show_use_item.h"
#include "game/track/piece_layout.h"
#include "hero_fixture.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vector3;
using herotest::HeroTest;

// The kind of obstacle a test box stands for. The value none gives a box without
// BarrierInformation, which is not the same as normal: that one has the information with its
// barrier type left as it was created.
enum class Kind { none, normal, neverFall, alwaysFall, slowSpeed };

// The tests bring contacts about in two ways. Touch hands the hero a contact with an exact point,
// for rules that depend on where it was touched; Frames and Scroll let the physics find the
// contact, for landings, ramps and hits that must come about by themselves.
class HeroCollision : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    // The handle is kept so that a test can tell by instance id whether the hero stands on the
    // ground or on something else.
    ground = Ground();
    MakeHero();
    // The hero is registered as the main character before ReStart, so it is already in place when
    // the run begins.
    Modules::mainCharacter = hero->GetObject().Self();
    hero->ReStart();
    Frames(2);
  }

  // A unit box sized by its scale, with obstacle information of that kind (none: a plain piece
  // of the track, on the terrain layer).
  static Handle<Object> Thing(const Vector3& centre, const Vector3& size, Kind kind,
                              TypeFalling falling = TypeFalling::back) {
    Handle<Object> o = Box("Thing", centre, size, kind == Kind::none ? herotest::kTerrain : herotest::kBarrier);
    if (kind == Kind::none) return o;
    auto* info = o->AddComponent<BarrierInformation>();
    info->typeFalling = falling;
    // The box is its own parent, so clearing the obstacle hides the box itself. Obstacles built on
    // a root, as in the hoverboard test, name that root here.
    info->parentBarrier = o;
    switch (kind) {
      case Kind::neverFall: info->typeBarrier = TypeBarrier::neverFall; break;
      case Kind::alwaysFall: info->typeBarrier = TypeBarrier::alwaysFall; break;
      case Kind::slowSpeed: info->typeBarrier = TypeBarrier::slowSpeed; break;
      // Only normal comes here, as none has returned above; it keeps the barrier type the
      // component was created with.
      default: break;
    }
    return o;
  }
  // Only for boxes made with a kind other than none: the others have no such component, and the
  // pointer is used unchecked.
  static BarrierInformation& InfoOf(Handle<Object> o) { return *o->GetComponentPtr<BarrierInformation>(); }

  // A contact as the physics delivers it, its one point given in the hero body's own space.
  engine::Contact ContactWith(Handle<Object> other, const Vector3& bodyPoint, bool withPoint = true) const {
    engine::Contact c;
    c.otherObject = other;
    c.otherInstanceId = other->InstanceId();
    // The point is given in body space, so {0, -0.5, 0} is the middle of the underside whether the
    // hero stands or rolls, and the transform adds position and squash. The normal is the same for
    // each contact, so table rows differ by the place of the touch and not by its direction.
    // Without a point the list stays empty.
    if (withPoint) c.points.push_back({ColliderObject().TransformPoint(bodyPoint), {0, 0, -1}});
    return c;
  }
  // Calls the hero directly, without a physics step, so its answer can be checked on the next
  // line.
  void Touch(Handle<Object> other, const Vector3& bodyPoint) { hero->OnContactEnter(ContactWith(other, bodyPoint)); }

  // The save-me dialog, hidden, as the main page registers it.
  static Handle<Object> SaveMeBox() {
    Handle<Object> box = engine::CreateObject("MessageSaveMe");
    // Hidden at the start, so an active box later on means that the hero opened it.
    box->SetActive(false);
    Modules::mesSaveMeBox = box;
    return box;
  }
  // A hoverboard timer panel in the power-up column.
  static PanelShowUseItem* BoardPanel() {
    Handle<Object> column = engine::CreateObject("ContainMesItems");
    Modules::containMesItems = column;
    Handle<Object> panel = engine::CreateObject("PanelHoverboard", column);
    auto* timer = panel->AddComponent<PanelShowUseItem>();
    timer->codeItemNow = TypeItems::hoverboard;
    // Tests see the loss of the board in this panel: its runTimeCool then equals totalTime.
    timer->totalTime = 500;
    timer->timeUseItem = {10, 10};  // what it draws when it starts: 500 steps again
    return timer;
  }

  // Frames while `o` comes towards the hero at `speed` m/s (as the track carries it, only in a
  // run), until `done` holds or `limit` frames have run; the frames it took, or -1.
  template <class Fn>
  int Scroll(Handle<Object> o, float speed, Fn done, int limit = 600) {
    // Counts from 1 and asks `done` only after a full frame, so a success is at least 1 and a
    // check for more than 0 tells it from the -1 of a run-out limit.
    for (int i = 1; i <= limit; ++i) {
      // Once a crash ends the run the object stops, so it is not pushed on through the hero while
      // the test goes on.
      if (Modules::statusGame == StatusGame::play) {
        Vector3 p = o->Position();
        p.z -= speed * herotest::kFrame;
        o->SetPosition(p);
      }
      engine::Frame::Run(herotest::kFrame);
      if (done()) return i;
    }
    return -1;
  }

  Handle<Object> ground;
};

// ---- Which side a touch is on ---------------------------------------------------------------------

TEST_F(HeroCollision, TheSideOfATouchIsMeasuredInTheBodysOwnSpaceAndAdjustedByTheObstacle) {
  struct Case {
    const char* name;
    Vector3 centre, size;
    // What the obstacle itself says about the touch: a ramp is neverFall, and alwaysFall makes
    // even its top a hit.
    Kind kind;
    Vector3 point;  // in the body's own space: ±0.5 are its faces
    TypeCollider side;
    bool standsOn;  // recorded as what the hero stands on
    bool rolling = false;
    // The lane the hero came from, as an x position. A brush against something in that lane counts
    // as a head-on hit.
    float cameFromX = 0.0f;
    bool wallLeft = false, wallRight = false;
    bool withPoint = true;
  };
  // clang-format off
  const Case cases[] = {
      {"the ground under the feet", {0, -0.5f, 0}, {40, 1, 200}, Kind::none, {0, -0.5f, 0}, TypeCollider::bottom, true},
      {"a train roof under the feet", {0, -1.95f, 0}, {3, 3.9f, 10}, Kind::normal, {0, -0.5f, 0},
       TypeCollider::bottom, true},
      {"that train's front low down is its front", {0, 1.95f, 5.4f}, {3, 3.9f, 10}, Kind::normal,
       {0, -0.45f, 0.5f}, TypeCollider::front, false},
      {"just within 1.5 of a top is still standing", {0, 0.7f, 5.4f}, {3, 1.4f, 10}, Kind::normal,
       {0, -0.45f, 0.5f}, TypeCollider::bottom, true},
      {"a ramp low down from below is standing", {0, 1.95f, 5.4f}, {3, 3.9f, 10}, Kind::neverFall,
       {0, -0.45f, 0.5f}, TypeCollider::bottom, true},
      {"a side brush one lane to the right", {5, 1.95f, 0}, {3, 3.9f, 10}, Kind::normal, {0.5f, 0, 0},
       TypeCollider::right, false},
      {"a side brush one lane to the left", {-5, 1.95f, 0}, {3, 3.9f, 10}, Kind::normal, {-0.5f, 0, 0},
       TypeCollider::left, false},
      {"a side brush of the lane the hero came from is a hit", {5, 1.95f, 0}, {3, 3.9f, 10}, Kind::normal,
       {0.5f, 0, 0}, TypeCollider::front, false, false, 5.0f},
      {"within the side margin is straight ahead", {0, 1, 3}, {3, 2, 1}, Kind::normal, {0.05f, 0, 0.5f},
       TypeCollider::front, false},
      {"straight ahead with its centre behind the hero is under it", {0, 0.5f, -3}, {3, 1, 8}, Kind::normal,
       {0, 0, 0.5f}, TypeCollider::bottom, true},
      {"a ramp ahead in the hero's lane is run up", {0, 1.95f, 5}, {3, 3.9f, 8}, Kind::neverFall, {0, 0, 0.5f},
       TypeCollider::bottom, true},
      {"a ramp ahead in another lane is run into", {5, 1.95f, 5}, {3, 3.9f, 8}, Kind::neverFall, {0, 0, 0.5f},
       TypeCollider::front, false},
      {"an always-fall obstacle is a hit even from below", {0, -0.5f, 0}, {3, 1, 3}, Kind::alwaysFall,
       {0, -0.5f, 0}, TypeCollider::front, false},
      {"a wall on the left is a left side", {0, -0.5f, 0}, {3, 1, 3}, Kind::alwaysFall, {0, -0.5f, 0},
       TypeCollider::left, false, false, 0.0f, true},
      {"a wall on the right hit head-on is a right side", {0, 1, 3}, {3, 2, 1}, Kind::normal, {0, 0, 0.5f},
       TypeCollider::right, false, false, 0.0f, false, true},
      {"with both wall flags the left wins", {0, 1, 3}, {3, 2, 1}, Kind::normal, {0, 0, 0.5f},
       TypeCollider::left, false, false, 0.0f, true, true},
      {"a side brush stays a side whatever the wall flags", {-5, 1, 0}, {3, 2, 10}, Kind::normal,
       {-0.5f, 0, 0}, TypeCollider::left, false, false, 0.0f, false, true},
      {"a slowing obstacle only slows", {0, 1, 3}, {3, 2, 1}, Kind::slowSpeed, {0, -0.5f, 0.5f},
       TypeCollider::slower, false},
      {"rolling, a touch a quarter down the body is under it", {0, 0.05f, 3}, {3, 0.5f, 1}, Kind::normal,
       {0, -0.25f, 0.5f}, TypeCollider::bottom, true, true},
      {"standing, the same touch is straight ahead", {0, 0.05f, 3}, {3, 0.5f, 1}, Kind::normal,
       {0, -0.25f, 0.5f}, TypeCollider::front, false},
      {"rolling under a low bar, its touch on the head is straight ahead", {0, 1.5f, 1}, {3, 1, 1},
       Kind::normal, {0, 0.5f, 0.5f}, TypeCollider::front, false, true},
      {"a touch without a point is straight ahead", {0, -0.5f, 0}, {40, 1, 200}, Kind::neverFall, {},
       TypeCollider::front, false, false, 0.0f, false, false, false},
      {"a wall touched without a point is still its side", {0, 1, 3}, {3, 2, 1}, Kind::alwaysFall, {},
       TypeCollider::left, false, false, 0.0f, true, false, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // The roll must start before the contact is made, because the body point is turned into a
    // world point with the collider's size at that moment.
    if (c.rolling) hero->MoveDown(true);
    ASSERT_EQ(hero->isDown, c.rolling);
    // Written after the set-up and the roll, so neither can replace the lane this row needs.
    hero->oldPointBefore = {c.cameFromX, 0, 0};
    Handle<Object> thing = Thing(c.centre, c.size, c.kind);
    // A plain piece has no obstacle information to write the wall flags to.
    if (c.kind != Kind::none) {
      InfoOf(thing).isWallLeft = c.wallLeft;
      InfoOf(thing).isWallRight = c.wallRight;
    }
    // A flight passes through everything, so only the side is decided.
    Modules::useRocket = true;
    // Forgets the ground the hero stands on, so a match below can only come from this contact.
    hero->checkEnterExitCol = 0;
    hero->OnContactEnter(ContactWith(thing, c.point, c.withPoint));
    EXPECT_EQ(hero->typeCollider, c.side);
    // Compares two truth values, so it also fails when something that is no support is recorded as
    // one.
    EXPECT_EQ(hero->checkEnterExitCol == thing->InstanceId(), c.standsOn);
    EXPECT_EQ(Modules::statusGame, StatusGame::play) << "nothing happens in a flight";
  }
}

TEST_F(HeroCollision, ContactsOutsideARunOnlyRecordWhatTheHeroTouched) {
  const StatusGame states[] = {StatusGame::menu, StatusGame::start,       StatusGame::pause,
                               StatusGame::over, StatusGame::bonusEffect, StatusGame::stop};
  for (StatusGame state : states) {
    SCOPED_TRACE(std::string(StatusGameName(state)));
    TearDown();
    SetUp();
    Handle<Object> wall = Thing({0, 1, 3}, {3, 2, 1}, Kind::normal, TypeFalling::front);
    Modules::statusGame = state;
    hero->doneJumpHero = false;
    hero->typeCollider = TypeCollider::top;
    Touch(wall, {0, 0, 0.5f});
    EXPECT_EQ(hero->checkEnterExitCol, wall->InstanceId());
    EXPECT_EQ(Modules::statusGame, state);
    EXPECT_EQ(hero->typeCollider, TypeCollider::top) << "not even classified";
    EXPECT_FALSE(hero->doneJumpHero);
    EXPECT_EQ(hero->statusHero, StatusHero::run);
  }
}

// ---- Landing and leaving --------------------------------------------------------------------------

TEST_F(HeroCollision, AJumpOnFlatGroundLandsThroughTheContactAndABufferedJumpGoesOffThen) {
  for (bool buffered : {false, true}) {
    SCOPED_TRACE(buffered ? "a jump buffered in the air" : "nothing buffered");
    TearDown();
    SetUp();
    hero->MoveUp(true);
    ASSERT_EQ(Playing(), "jumpNormal");
    // Waits for the way down, so the second MoveUp below comes in the air after the top of the
    // jump, where it has to be buffered.
    ASSERT_GT(FramesUntil([this] { return hero->checkFalling; }), 0) << "the jump reaches its descent";
    if (buffered) hero->MoveUp(true);
    // The contact with the ground clears checkFalling. The fixture's Land() is not used, as this
    // test is about the landing the physics brings.
    const int frames = FramesUntil([this] { return !hero->checkFalling; }, 180);
    ASSERT_GT(frames, 0) << "the landing comes from the ground contact alone";
    EXPECT_EQ(hero->typeCollider, TypeCollider::bottom);
    EXPECT_EQ(hero->checkEnterExitCol, ground->InstanceId()) << "standing on the ground";
    // With a jump waiting, landing and take-off happen together, so height 0 and the run clip can
    // only be checked in the other case. A value of 0 in addMoreMove shows that the buffered
    // command was used up.
    if (buffered) {
      EXPECT_TRUE(hero->mesStartJump) << "the buffered jump took off at the landing";
      EXPECT_EQ(hero->statusHero, StatusHero::jump);
      EXPECT_EQ(hero->addMoreMove, 0);
    } else {
      EXPECT_NEAR(Pos().y, 0.0f, 0.05f);
      EXPECT_TRUE(hero->doneJumpHero);
      EXPECT_EQ(hero->statusHero, StatusHero::run);
      EXPECT_EQ(Playing(), "runNormal");
    }
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
  }
}

TEST_F(HeroCollision, OnARealPieceTheHeroRunsUpTheRampOntoTheTrainRoofAndStandsThere) {
  // Only the middle one of the five columns is filled: the ramp, then the train, whose T6 line and
  // the five lines of = after it make up its six rows.
  const std::string text =
      "code: A00\nlength: 22\nvariants: -\nvariant-chance: 0\nmenu: yes\ntheme: city\n"
      ". | . | .  | . | .\n"
      ". | . | .  | . | .\n"
      ". | . | .  | . | .\n"
      ". | . | /  | . | .\n"
      ". | . | T6 | . | .\n"
      ". | . | =  | . | .\n"
      ". | . | =  | . | .\n"
      ". | . | =  | . | .\n"
      ". | . | =  | . | .\n"
      ". | . | =  | . | .\n"
      ". | . | .  | . | .\n";
  ParsedLayout parsed = ParsePieceLayout("A/A00.txt", text);
  // The message reads the first error only when the check fails, so an empty list is never asked
  // for its front.
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front().Text();
  Handle<Object> piece = engine::Instantiate(content::BuildPieceTemplate(parsed.layout), {0, 0, 14.0f});
  ASSERT_FALSE(piece.IsNull());
  Handle<Object> roof = Modules::GetChildGameObject(piece, "Body");
  ASSERT_FALSE(roof.IsNull()) << "the train's body collider";
  // The collider is a unit box sized by its scale, so its top is its centre plus half its height.
  const float roofTop = roof->Position().y + roof->LocalScale().y * 0.5f;

  float highest = 0.0f;
  bool stoodOnRoof = false;
  // Until the train's far end is at the hero.
  const float trainHalf = roof->LocalScale().z * 0.5f;
  Scroll(piece, 8.0f, [&] {
    highest = std::max(highest, Pos().y);
    // Both conditions are needed: the id says what the hero touched last as a support, and the
    // side says that the touch came from below.
    if (hero->checkEnterExitCol == roof->InstanceId() && hero->typeCollider == TypeCollider::bottom) {
      stoodOnRoof = true;
    }
    // Stops when the train's far end is less than 0.5 m ahead, while the hero is still on the
    // roof. The height check after the loop relies on this. A crash also ends the loop, as the
    // piece would not move any more.
    return roof->Position().z + trainHalf < 0.5f || Modules::statusGame != StatusGame::play;
  });
  EXPECT_EQ(Modules::statusGame, StatusGame::play) << "no crash on the way up";
  EXPECT_TRUE(stoodOnRoof) << "the roof became what the hero stands on";
  // The highest point is checked in both directions: too low means the hero never got up, too high
  // means the ramp threw it above the roof.
  EXPECT_NEAR(highest, roofTop, 0.1f) << "up on the roof, not over or through it";
  EXPECT_NEAR(Pos().y, roofTop, 0.1f);
  EXPECT_FALSE(hero->checkFalling);
}

TEST_F(HeroCollision, RunningOffAnEdgeFallsOnlyWhenTheGroundIsFarBelowThenLands) {
  struct Case {
    const char* name;
    float top;
    bool falls;
  };
  const Case cases[] = {{"off a train roof: the ground is near", 3.9f, false}, {"off a high deck: a fall", 8.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Handle<Object> deck = Thing({0, c.top * 0.5f, 0}, {3, c.top, 6}, Kind::none);
    hero->GetObject().SetPosition({0, c.top + 0.01f, 0});
    Frames(10);
    ASSERT_EQ(hero->checkEnterExitCol, deck->InstanceId()) << "standing on the deck";
    ASSERT_NEAR(Pos().y, c.top, 0.05f);
    // The deck passes behind the hero, which drops to the ground.
    bool sawFall = false;
    std::string clipAtFall;
    // clang-format off
    ASSERT_GT(Scroll(deck, 10.0f, [&] {
      if (hero->checkFalling && !sawFall) {
        sawFall = true;
        clipAtFall = Playing();
      }
      return hero->checkEnterExitCol == ground->InstanceId();
    }, 240), 0) << "down on the ground";
    // clang-format on
    EXPECT_EQ(sawFall, c.falls);
    if (c.falls) {
      EXPECT_EQ(clipAtFall, "fallNormal");
    }
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_FALSE(hero->checkFalling);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
  }
}

TEST_F(HeroCollision, LeavingSomethingElseOrLeavingDuringAnActionChangesNothing) {
  Handle<Object> deck = Thing({0, 4, 0}, {3, 8, 6}, Kind::none);
  // The height from which the test above expects a fall, so it is not a near ground that keeps the
  // hero from falling here.
  hero->GetObject().SetPosition({0, 8.01f, 0});
  Frames(10);
  ASSERT_EQ(hero->checkEnterExitCol, deck->InstanceId());
  // The deck is moved away but no frame runs, so the hero hears of it only through the exit
  // contacts given by hand below.
  deck->SetPosition({0, 4, -20.0f});
  Handle<Object> other = Thing({5, 1, 0}, {3, 2, 3}, Kind::none);
  hero->OnContactExit(ContactWith(other, {}, false));
  EXPECT_FALSE(hero->checkFalling) << "not what the hero stood on";
  hero->MoveRight(true);
  // This time it is the deck the hero stood on. Only the lane change just started keeps the fall
  // from beginning.
  hero->OnContactExit(ContactWith(deck, {}, false));
  EXPECT_FALSE(hero->checkFalling) << "a lane change ends with its own fall check";
}

// ---- Side hits ------------------------------------------------------------------------------------

TEST_F(HeroCollision, ASideHitStumblesAndMovesBackToTheLaneTheHeroCameFrom) {
  // The wall ride needs both the board and an obstacle that allows it; the second row has the
  // board alone and must stumble like the hero on foot.
  struct Case {
    const char* name;
    bool board, supportSkis;
    bool wallRide;
  };
  const Case cases[] = {
      {"on foot", false, false, false},
      {"on the board, a side it cannot ride", true, false, false},
      {"on the board, a train side: a wall ride", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // At 2 a stumble brings the chaser to 1 and the run goes on; starting at 1 it would be a
    // catch.
    Modules::distanceEnemy = 2;
    Modules::useSkis = c.board;
    // Centred on the next lane at x = 5 and 3 m wide, the train has its near side at 3.5, so the
    // hero meets it before the lane change is done. It is 30 m long and stands still, so it stays
    // beside the hero.
    Handle<Object> train = Thing({5, 1.95f, 0}, {3, 3.9f, 30}, Kind::normal);
    InfoOf(train).supportSkis = c.supportSkis;
    hero->MoveRight(true);
    ASSERT_GT(FramesUntil([this] { return hero->typeCollider == TypeCollider::right; }, 60), 0)
        << "the hero's right side meets the train";
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    // The change counts as done and is also stopped, which leaves the hero between two lanes until
    // the move back takes over.
    EXPECT_TRUE(hero->doneMoveLeftRight);
    EXPECT_TRUE(hero->stopMoveLeftRight) << "the change is frozen";
    if (c.wallRide) {
      EXPECT_EQ(hero->handleJumpSkisWall, 2);
      EXPECT_EQ(Playing(), "rightSkisWall");
      EXPECT_EQ(Modules::distanceEnemy, 2) << "a wall ride is no stumble";
      // In a ride the move back does not start at the hit. doneBackHero stays true until the top
      // of the ride, so the test first waits for it to turn false and then, like the other rows,
      // for it to turn true again.
      ASSERT_GT(FramesUntil([this] { return !hero->doneBackHero; }), 0) << "its top starts the move back";
    } else {
      EXPECT_EQ(Modules::distanceEnemy, 1) << "the chaser one step closer";
      EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, Modules::speedSlowCollider) << "the track slows";
      EXPECT_FALSE(hero->doneBackHero) << "moving back";
      EXPECT_TRUE(hero->IsInvoking("UpdateFarEnemy"));
    }
    ASSERT_GT(FramesUntil([this] { return hero->doneBackHero; }), 0);
    EXPECT_FLOAT_EQ(Pos().x, 0.0f) << "back in the middle lane";
    // Lane 0 is the middle one. The recorded lane has to go back with the position, or the next
    // side step would start from the wrong lane.
    EXPECT_EQ(hero->numberLaneOld, 0);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f) << "the slow-down ends with the move back";
    if (!c.wallRide) {
      // Waits out the delay of the pending UpdateFarEnemy call plus a small margin; the chaser
      // then goes from 1 back to 2.
      Seconds(static_cast<float>(Modules::timeFarEnemy) + 0.1f);
      EXPECT_EQ(Modules::distanceEnemy, 2) << "the chaser drops back later";
    }
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
  }
}

TEST_F(HeroCollision, ABrushDuringAMoveBackIsACrashUnlessTheBoardTakesIt) {
  for (bool board : {false, true}) {
    SCOPED_TRACE(board ? "with the board" : "on foot");
    TearDown();
    SetUp();
    Modules::useSkis = board;
    hero->MoveRight(true);
    Frames(3);
    // Starts the move back by hand after three frames of a lane change, so no first side hit with
    // its own stumble is needed.
    hero->BackHero(1.0f);
    Handle<Object> post = Thing({-5, 1, 0}, {3, 2, 3}, Kind::normal);
    Touch(post, {-0.5f, 0, 0});
    EXPECT_EQ(hero->typeCollider, TypeCollider::left);
    if (board) {
      EXPECT_EQ(Modules::statusGame, StatusGame::play);
      EXPECT_FALSE(post->ActiveSelf()) << "cleared by the board";
    } else {
      EXPECT_EQ(Modules::statusGame, StatusGame::over);
      // The obstacle's own kind is back, which would give fallA and dieBack. A crash during a move
      // back plays the backScene fall whatever the obstacle says.
      EXPECT_EQ(hero->statusHero, StatusHero::fallB);
      EXPECT_EQ(Playing(), "dieBackScene");
    }
  }
}

// ---- Crashes ---------------------------------------------------------------------------------------

TEST_F(HeroCollision, AHeadOnHitCrashesByTheObstaclesKindAndOffersTheSaveMeDialogAfterItsDelay) {
  struct Case {
    TypeFalling kind;
    StatusHero state;
    const char* clip;
    float delay;
  };
  // The delay before the dialog belongs to the kind of crash: 1 s for the two plain falls, 2 s for
  // backScene and 3 s for the catch.
  const Case cases[] = {
      {TypeFalling::front, StatusHero::fallA, "dieFront", 1.0f},
      {TypeFalling::back, StatusHero::fallA, "dieBack", 1.0f},
      {TypeFalling::backScene, StatusHero::fallB, "dieBackScene", 2.0f},
      {TypeFalling::policeCatch, StatusHero::fallC, "dieCatch", 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    TearDown();
    SetUp();
    Handle<Object> box = SaveMeBox();
    Handle<Object> crack = engine::CreateObject("PanelCrackGlass");
    crack->SetActive(false);
    Modules::panelCrackGlass = crack;
    Handle<Object> challenge = engine::CreateObject("PanelChallenge");
    Modules::panelChallenge = challenge;
    // Four metres wide and 1.5 m high in the hero's lane, so it is met head-on. From 6 m away at
    // 12 m/s it arrives in about half a second, well inside the limit of 120 frames.
    Handle<Object> barrier = Thing({0, 0.75f, 6}, {4, 1.5f, 0.5f}, Kind::normal, c.kind);
    // clang-format off
    ASSERT_GT(Scroll(barrier, 12.0f, [] { return Modules::statusGame == StatusGame::over; }, 120), 0)
        << "the barrier reaches the hero";
    // clang-format on
    EXPECT_EQ(hero->typeCollider, TypeCollider::front);
    EXPECT_EQ(hero->statusHero, c.state);
    EXPECT_EQ(Playing(), c.clip);
    EXPECT_FALSE(challenge->ActiveSelf());
    // A call left over from the run would otherwise still fire after it is over, such as the one
    // that moves the chaser away.
    EXPECT_FALSE(hero->IsInvoking("CheckCeintBlock")) << "a crash cancels the pending calls";
    EXPECT_FALSE(hero->IsInvoking("UpdateFarEnemy"));
    if (c.kind == TypeFalling::policeCatch) {
      EXPECT_EQ(Modules::distanceEnemy, 0);
    }
    // The two waits put the checks 0.1 s before and 0.1 s after the delay: for backScene at about
    // 1.9 s and 2.1 s.
    Seconds(c.delay - 0.1f);
    EXPECT_FALSE(box->ActiveSelf()) << "not before the kind's delay";
    // Only backScene cracks the screen, and by this time its clip has ended though the dialog is
    // still to come.
    EXPECT_EQ(crack->ActiveSelf(), c.kind == TypeFalling::backScene) << "the cracked screen once the clip ended";
    Seconds(0.2f);
    EXPECT_TRUE(box->ActiveSelf()) << "the save-me dialog opens";
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
  }
}

TEST_F(HeroCollision, TheSaveMeDialogWaitsForARunStillOverAndACrashIsIgnoredWhenStoppedOrFlying) {
  Handle<Object> box = SaveMeBox();
  hero->ColliderWithBarrier(TypeFalling::front);
  ASSERT_EQ(Modules::statusGame, StatusGame::over);
  Modules::statusGame = StatusGame::play;  // revived in the meantime
  // Longer than the 1 s delay of a front crash, so the pending call has fired and must have found
  // the run going on again.
  Seconds(1.2f);
  EXPECT_FALSE(box->ActiveSelf());

  Modules::statusGame = StatusGame::stop;
  hero->ColliderWithBarrier(TypeFalling::front);
  EXPECT_EQ(Modules::statusGame, StatusGame::stop);
  // Ignoring the crash means that nothing is scheduled either, or the dialog could still open
  // later.
  EXPECT_FALSE(hero->IsInvoking("ShowBoxSaveMe"));

  Modules::statusGame = StatusGame::play;
  Modules::useRocket = true;
  Handle<Object> train = Thing({0, 1.95f, 5}, {3, 3.9f, 10}, Kind::normal, TypeFalling::front);
  Touch(train, {0, 0, 0.5f});
  EXPECT_EQ(Modules::statusGame, StatusGame::play) << "a flight passes through";
  Modules::useRocket = false;

  // Without obstacle information there is no kind of fall to play, so the touch is classified and
  // then has no result.
  Handle<Object> plain = Thing({0, 1, 3}, {3, 2, 1}, Kind::none);
  Touch(plain, {0, 0, 0.5f});
  EXPECT_EQ(hero->typeCollider, TypeCollider::front);
  EXPECT_EQ(Modules::statusGame, StatusGame::play) << "running into something that is no obstacle costs nothing";

  // Set only after the flight flag is cleared, so it is the bonus road that decides here. The
  // check asks just that the run is not over and leaves open which state follows.
  Modules::useBonus = true;
  Touch(train, {0, 0, 0.5f});
  EXPECT_NE(Modules::statusGame, StatusGame::over) << "on the bonus road a crash ends the road, not the run";
}

// ---- Stumbles and the chaser --------------------------------------------------------------------------

TEST_F(HeroCollision, TwoStumblesWithinTheChasersTimeAreACatchUnlessTheBoardIsLostInstead) {
  struct Case {
    const char* name;
    int distance;       // at the first stumble
    float secondAfter;  // seconds to the second stumble; < 0: none
    bool board;
    bool caught;
    int distanceAfter;
  };
  const Case cases[] = {
      {"one stumble while the chaser is still close at the start", 1, -1.0f, false, true, 0},
      {"two stumbles within its time", 2, 2.0f, false, true, 0},
      {"two stumbles further apart", 2, 5.5f, false, false, 1},
      {"two within its time on the board", 2, 2.0f, true, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    hero->CancelInvoke("UpdateFarEnemy");  // the start's own step back is not part of this
    Modules::distanceEnemy = c.distance;
    Modules::useSkis = c.board;
    PanelShowUseItem* panel = BoardPanel();
    Handle<Object> box = SaveMeBox();
    Handle<Object> slow = Thing({0, 0.25f, 2}, {4, 0.5f, 1}, Kind::slowSpeed);
    Touch(slow, {0, -0.45f, 0.5f});
    EXPECT_EQ(hero->typeCollider, TypeCollider::slower);
    if (c.secondAfter >= 0) {
      Seconds(c.secondAfter);
      Touch(slow, {0, -0.45f, 0.5f});
    }
    EXPECT_EQ(Modules::statusGame == StatusGame::over, c.caught);
    EXPECT_EQ(Modules::distanceEnemy, c.distanceAfter);
    if (c.caught) {
      EXPECT_EQ(hero->statusHero, StatusHero::fallC);
      EXPECT_EQ(Playing(), "dieCatch");
      Seconds(2.9f);
      EXPECT_FALSE(box->ActiveSelf());
      Seconds(0.2f);
      EXPECT_TRUE(box->ActiveSelf()) << "three seconds after a catch";
    } else {
      EXPECT_EQ(hero->statusHero, StatusHero::run);
    }
    EXPECT_EQ(panel->runTimeCool == panel->totalTime, c.board) << "the board's panel expires only when it is lost";
  }
}

TEST_F(HeroCollision, TutorialStumblesCostNothing) {
  Modules::gameGuide = "YES";
  // One step away is the distance at which a single stumble is a catch in a normal run, so the
  // tutorial's exception cannot go unnoticed.
  Modules::distanceEnemy = 1;
  // Without a name this cancels all pending calls, so the last check sees only a call the stumbles
  // themselves would have made.
  hero->CancelInvoke();
  Handle<Object> slow = Thing({0, 0.25f, 2}, {4, 0.5f, 1}, Kind::slowSpeed);
  Touch(slow, {0, -0.45f, 0.5f});
  // The second stumble calls the slow-down directly, so the exception has to hold in that method
  // and not just in the contact handling.
  hero->ColliderObjectSlowSpeed();
  EXPECT_EQ(Modules::distanceEnemy, 1);
  EXPECT_EQ(Modules::statusGame, StatusGame::play) << "no catch";
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f) << "no slow-down";
  EXPECT_FALSE(hero->IsInvoking("UpdateFarEnemy"));
}

// ---- The hoverboard takes a crash -------------------------------------------------------------------------

TEST_F(HeroCollision, TheBoardTakesAHeadOnHitClearingTheAreaButNotWhatIsNeverDestroyedNorTheMarkers) {
  // The board is used up in both cases, even by a plain object, which costs the hero nothing
  // without the board.
  for (bool hitObstacle : {true, false}) {
    SCOPED_TRACE(hitObstacle ? "an obstacle hit" : "a plain object hit");
    TearDown();
    SetUp();
    Modules::useSkis = true;
    // Starts at 1 so that the step back to 2 can be seen: losing the board also drives the chaser
    // off.
    Modules::distanceEnemy = 1;
    PanelShowUseItem* panel = BoardPanel();
    // Within rangeReborn x speedGame = 78 m, obstacles on roots that a piece would start.
    auto rootedObstacle = [](const Vector3& at, BarrierController** controller) {
      // The leaf carries the collider and the obstacle information, while the controller sits on
      // the root. The clearing can find only the leaf and must go through parentBarrier to hide
      // the whole obstacle and stop its controller.
      Handle<Object> root = engine::CreateObject("Obstacle");
      root->SetPosition(at);
      *controller = root->AddComponent<BarrierController>();
      (*controller)->startNow = true;
      Handle<Object> leaf = Box("Body", at + Vector3(0, 1, 0), {3, 2, 3}, herotest::kBarrier);
      leaf->SetParent(root);
      leaf->AddComponent<BarrierInformation>()->parentBarrier = root;
      return root;
    };
    BarrierController *nearController = nullptr, *farController = nullptr;
    Handle<Object> hit = hitObstacle ? Thing({0, 1, 1}, {3, 2, 1}, Kind::normal, TypeFalling::front)
                                     : Thing({0, 1, 1}, {3, 2, 1}, Kind::none);
    // At 40 m and 90 m the two lie on either side of the 78 m range, so one is cleared and the
    // other keeps running.
    Handle<Object> nearOne = rootedObstacle({5, 0, 40}, &nearController);
    Handle<Object> farOne = rootedObstacle({5, 0, 90}, &farController);
    Handle<Object> wall = Thing({-7, 2, 10}, {1, 4, 20}, Kind::alwaysFall);
    // The wall is only 10 m away, well within the range, so nothing but this flag keeps it
    // standing.
    InfoOf(wall).neverDestroy = true;
    auto item = [](TypeItems kind, float z) {
      Handle<Object> o = engine::CreateObject("Item");
      o->SetPosition({0, 1, z});
      // Items are triggers and not solid bodies, so the clearing has to find triggers too.
      o->AddComponent<engine::SphereCollider>()->isTrigger = true;
      auto* info = o->AddComponent<ItemInformation>();
      info->typeItem = kind;
      info->startNow = true;
      return o;
    };
    Handle<Object> coin = item(TypeItems::coin, 20);
    // The gate is as far away as the coin, so only its type spares it.
    Handle<Object> gate = item(TypeItems::nextGate, 20);
    Handle<Object> tunnel = item(TypeItems::startTunner, 25);

    Touch(hit, {0, 0, 0.5f});
    EXPECT_EQ(hero->typeCollider, TypeCollider::front);
    EXPECT_EQ(Modules::statusGame, StatusGame::play) << "no crash";
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    // A plain object has no obstacle information and stays where it is, while the area around it
    // is cleared all the same.
    EXPECT_EQ(hit->ActiveSelf(), !hitObstacle) << "the obstacle hit is cleared";
    EXPECT_FALSE(nearOne->ActiveSelf());
    // Hiding is not enough: the flag set at the start must be taken back as well, so that the
    // cleared obstacle no longer counts as started.
    EXPECT_FALSE(nearController->startNow);
    EXPECT_TRUE(farOne->ActiveSelf()) << "beyond the range";
    EXPECT_TRUE(farController->startNow);
    EXPECT_TRUE(wall->ActiveSelf()) << "never destroyed";
    EXPECT_FALSE(coin->ActiveSelf());
    EXPECT_FALSE(coin->GetComponentPtr<ItemInformation>()->startNow);
    EXPECT_TRUE(gate->ActiveSelf());
    EXPECT_TRUE(tunnel->ActiveSelf());
    EXPECT_EQ(panel->runTimeCool, panel->totalTime) << "the board ends";
  }
}

}  // namespace
