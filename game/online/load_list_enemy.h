// LoadListEnemy: the rivals of the run's score-to-beat panel (RivalList), rebuilt at every
// return to the menu. With rivals from the player's country it uploads the player's best
// (ScoreClient), waits for the upload to be stored, then keeps from the country list every
// player at or above that best, best first as the server sends them; the run takes them from
// the end, nearest first. A refused or failed upload, or a list that does not come, leaves the
// list empty: every request ends (the engine times out one without an answer) and nothing waits
// on a request that has ended. Rivals among social-network friends come from the installed
// FriendsRivals, once the player is logged in; without one the list stays empty and nothing is
// sent.
// Lives on the start-up resource holder (Modules::listResources), for the whole process.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

class LoadListEnemy : public engine::ComponentT<LoadListEnemy> {
 public:
  const char* TypeName() const override { return "LoadListEnemy"; }
  static void RegisterMethods(engine::MethodTable<LoadListEnemy>& t);

  // Empties the three rival lists and starts again: a new upload, then the country list, or the
  // friends' scores. What the previous start still had in flight is dropped, so one start fills
  // the lists once.
  void CallStart();
  // Waits, a second at a time, while the upload is on its way; once stored, fetches the country
  // list. A refused upload ends the wait: the list stays empty.
  void PostScoreWorld();
  // Friends mode: waits a second at a time for the login, then posts the best to the network.
  void PostScoreFBNew();
  // Friends mode: waits a second at a time for that post, then asks for the friends' scores.
  void GetScoreFBNew();

  static LoadListEnemy* Find();

  bool statusPost = false;
  // The upload has been sent and not answered yet.
  bool uploading = false;
  // The country list has been asked for and not answered yet.
  bool listing = false;

 private:
  engine::Routine PostScore();
  engine::Routine GetScoreCountry();
};
