// The score server as the game speaks to it: the addresses, the upload's form with its batch,
// and the list replies taken apart. Shared by everything that uploads a score or shows a list
// (the rivals loader; the leaderboard pages and the race dialog speak the same way).
// Owns the outstanding batch: the race tallies of the upload in flight, sent unchanged until a
// "Done" answers it, so a reply lost after the server stored it never counts them twice. The
// batch lives in memory only, like the tallies. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/web.h"

class ScoreClient {
 public:
  // The game's table on the server.
  static constexpr const char* kTable = "useVexadrome";
  // Rows asked of every list, and the most a reply is read for.
  static constexpr const char* kLimit = "30";
  static constexpr size_t kMaxRows = 30;
  // The most of a list reply that is read: thirty rows of the longest names and picture
  // addresses the server keeps fit many times over. A longer reply is cut at its last whole line.
  static constexpr size_t kMaxListBytes = 64u * 1024u;

  struct Batch {
    std::string id;  // 32 lower-case hex digits
    int32_t win = 0, lose = 0, fail = 0;
  };
  static inline std::optional<Batch> outstanding;

  struct Upload {
    engine::WebRequest::Fields fields;
    std::string batch;  // the batch these fields carry, "" for none
  };

  struct ListLine {
    std::string name, avatar, figure;
    int64_t score = 0;  // the figure as a number
    int rank = 0;       // the line's position in the reply, from 1; an empty line uses one up
  };

  // False when the game has no server at all (its own could not start): nothing is sent then.
  static bool HasServer();
  // `path` on the game's web server.
  static std::string Url(const std::string& path);
  // The saved country code, "Null" when none was ever detected.
  static std::string SavedCountry();

  // The upload of the player's best and race tallies. When no batch is outstanding and some
  // tallies are pending, they move into a new batch (Modules' tallies start again from 0).
  static Upload MakeUpload();
  // Whether the reply says the upload was stored: exactly "Done" and no transport error. A
  // stored upload clears the batch it carried (a batch made since stays outstanding).
  static bool TakeReply(const engine::WebRequest& request, const std::string& batch);

  // The rows of a list reply in reply order; "null" or an empty body gives none. A line is a row
  // only when it has exactly three fields and the third is a number: a short line, a name that
  // pushed the picture into the score column, or a broken score is skipped, keeping the ranks of
  // the others. A CR ending a field (a reply with CRLF lines) is dropped. At most kMaxRows rows,
  // from at most kMaxListBytes of the body.
  static std::vector<ListLine> ParseList(std::string_view body);
  // Field 3 as the rivals read it: decimal digits only (a sign, a CR or a letter is no score).
  static std::optional<int64_t> ParseFigure(std::string_view figure);

  // Back to a fresh process: no batch outstanding.
  static void Reset() { outstanding.reset(); }
};
