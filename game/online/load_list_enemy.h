// LoadListEnemy: the rivals of the run's score-to-beat panel, rebuilt at every return to the
// menu. With rivals from the player's country it uploads the player's best (ScoreClient), waits
// for the upload to be stored, then keeps from the country list every player at or above that
// best, best first as the server sends them; the run takes them from the end, nearest first.
// Rivals among social-network friends come from the social network's score list, which the
// game does not have: in that mode the list stays empty and nothing is sent.
// Lives on the start-up resource holder (Modules::listResources), for the whole process.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

class LoadListEnemy : public engine::ComponentT<LoadListEnemy> {
 public:
  const char* TypeName() const override { return "LoadListEnemy"; }
  static void RegisterMethods(engine::MethodTable<LoadListEnemy>& t);

  // Empties the three rival lists and starts again: a new upload, then the country list. What
  // the previous start still had in flight is dropped, so one start fills the lists once.
  void CallStart();
  // Waits, a second at a time, for the upload to be stored, then fetches the country list.
  void PostScoreWorld();

  static LoadListEnemy* Find();

  bool statusPost = false;

 private:
  engine::Routine PostScore();
  engine::Routine GetScoreCountry();
};
