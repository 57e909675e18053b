// ScoreBoard: one top list as a page shows it — where its fetch stands, its rows in the server's
// order and one avatar slot a row. A plain record filled by ScoreBoards; the page that owns the
// ScoreBoards reads it and draws it again whenever `version` moves (rows came, or a picture).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/sprite.h"
#include "game/online/score_client.h"

struct ScoreBoard {
  enum class State {
    loading,  // waiting for the upload or the list: the board shows its "Loading" text
    shown,    // rows came
    noList,   // the server has no list ("null" or an empty body)
    failed,   // no answer: the request failed or timed out, or the upload it waited for did
  };

  State state = State::loading;
  std::vector<ScoreClient::ListLine> rows;
  // One slot a row; null: the row keeps its template's picture.
  std::vector<engine::SpriteRef> avatars;
  uint64_t version = 0;     // moves at every change
  uint64_t generation = 0;  // moves when the rows are replaced: a picture for older rows is dropped

  // Nothing to show but a message: no list, or no answer.
  bool NoContent() const { return state == State::noList || state == State::failed; }

  void Restart() {
    state = State::loading;
    rows.clear();
    avatars.clear();
    ++version;
    ++generation;
  }
  void Fail() {
    Restart();
    state = State::failed;
  }
};
