// MoveToMagnet: a coin being pulled by a magnet. While it lasts the coin is off its track piece
// (the track no longer carries it) with its trigger off (so the hero's pickup never sees it); it
// flies to `myMagnet` and is counted when it gets there. A magnet that is gone, or the end of the
// run, hands the coin back uncounted.
// Owns nothing. Lifetime: put on the coin, disabled, when the coin is built (Prepare), and kept
// there between pulls, since a pull starts in a running frame, which must not allocate; a coin
// built without one gets it at its first pull. IsPulled() is the test for "being pulled", never
// the mere presence of the component. A magnet given back to its pool counts as gone.
#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class MoveToMagnet : public engine::ComponentT<MoveToMagnet> {
 public:
  const char* TypeName() const override { return "MoveToMagnet"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(myMagnet);
    v(oldParent);
  }

  // Starts pulling `coin` towards `magnet` (reusing the coin's component when it has one).
  static MoveToMagnet* Pull(engine::Object& coin, engine::Handle<engine::Object> magnet, float speedMove,
                            float radiusEnd);
  // True while `coin` is being pulled.
  static bool IsPulled(const engine::Object& coin);
  // Gives a coin being built its pull, disabled (once; a coin that has one keeps it).
  static void Prepare(engine::Object& coin);

  void FixedUpdate() override;
  // Hands the coin back to its piece, hidden and ready for the piece's next lay.
  void DestroyMe();

  engine::Handle<engine::Object> myMagnet;
  float speedMove = 0.1f;
  float radiusEnd = 0.1f;
  engine::Handle<engine::Object> oldParent;

 private:
  void Begin();
  // Where the coin sat on its piece: a coin handed back goes back there, so the piece's next lay
  // shows it in its place rather than where the magnet caught it.
  engine::Vector3 oldLocalPosition_{0, 0, 0};
  engine::Quaternion oldLocalRotation_{1, 0, 0, 0};
};
