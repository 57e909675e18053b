// ScoreBoards: the leaderboard page's and the race dialog's side of the score server. It uploads
// the player's best (ScoreClient's form, with its batch), waits for that upload, then fetches
// the world, country and online-race top lists into three ScoreBoard records, with every row's
// avatar (AvatarPicture). The page or dialog adds one to its object and reads the boards.
//   boards->PostScore();         // the upload; statusPost says when it was stored
//   boards->PostScoreWorld();    // page: once stored, the country list, then the race list
//   boards->PostDataMultiplayer();  // dialog: once stored, the race list
// Every request ends: the engine fails one that gets no answer in time, and a board whose
// request failed, or whose upload was refused, says so (ScoreBoard::State::failed) instead of
// loading for ever. Nothing re-sends: opening the page again does.
// Lifetime: a component of the page or dialog; its routines and waits end with its object.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/online/score_board.h"

class ScoreBoards : public engine::ComponentT<ScoreBoards> {
 public:
  const char* TypeName() const override { return "ScoreBoards"; }
  static void RegisterMethods(engine::MethodTable<ScoreBoards>& t);

  enum class Upload { none, sending, stored, failed };
  enum class Board { world, country, multiplayer };

  // Starts the upload (one at a time: a new one drops the last one's wait for its reply).
  void PostScore();
  // Waits, a second at a time, while the upload is on its way; once it was stored (now or by an
  // earlier opening) fetches the country and race lists, while `Modules::containAchievement`
  // is shown. A refused upload fails both boards.
  void PostScoreWorld();
  // The same for the race dialog: the race list alone.
  void PostDataMultiplayer();

  // The list fetches; each restarts its board.
  void GetScore() { Fetch(Board::world); }
  void GetScoreCountry() { Fetch(Board::country); }
  void GetDataMultiplayer() { Fetch(Board::multiplayer); }

  // The avatar of a board's row `index`, fetched from `url` into the board's slot (a board
  // restarted since gets nothing).
  void LoadImageWorld(const std::string& url, int index) { LoadImage(Board::world, url, index); }
  void LoadImageCountry(const std::string& url, int index) { LoadImage(Board::country, url, index); }
  void LoadImageMultiplayer(const std::string& url, int index) { LoadImage(Board::multiplayer, url, index); }

  ScoreBoard& Of(Board b) { return b == Board::world ? world : b == Board::country ? country : multiplayer; }

  ScoreBoard world, country, multiplayer;
  // True once an upload of this owner was stored, or when none can be made (a device without an
  // identifier); false after a refused one. Never cleared otherwise: a later opening fetches
  // at once, without waiting for its own upload.
  bool statusPost = false;
  Upload upload = Upload::none;
  // Avatar fetches start only while this object is shown (the page's container, the dialog
  // itself); none: always.
  engine::Handle<engine::Object> avatarsWhileShown;

 private:
  void Fetch(Board b);
  void LoadImage(Board b, const std::string& url, int index);
  // The wait for the upload: true to fetch now; false after scheduling `method` again or, for a
  // refused upload, failing `boards`.
  bool UploadSettled(const char* method, std::initializer_list<Board> boards);
  bool AvatarsWanted() const;
  engine::Routine SendUpload();
  engine::Routine FetchList(Board b, uint64_t generation);
  engine::Routine FetchAvatar(Board b, std::string url, size_t index, uint64_t generation);

  uint32_t uploadRoutine_ = 0;
  uint32_t listRoutines_[3] = {0, 0, 0};
};
