// The layout parser and its checks: reads one designer's file into a PieceLayout, reporting every
// fault with its line rather than stopping at the first, so one build shows a designer all that
// is wrong; then the set-wide rules across files. The format is described in
// content/track/README.md, which must change together with this file.
#include "game/track/piece_layout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "game/track/balloon_air_check.h"

// The bytes generated from content/track by cmake/EmbedFiles.cmake.
namespace vx::track_data {
// Paths are relative to the content folder with '/' between folder and file; TrackPieceFiles tells
// a piece from a top-level file by that slash alone. The callers in this file keep every index
// below FileCount().
size_t FileCount();
std::string_view FilePath(size_t index);
std::string_view FileText(size_t index);
}  // namespace vx::track_data

namespace {

// Words after "?" and after ">"; short enough to fit a cell, close enough to the item names that
// a designer guesses them.
struct ItemWord {
  // What the designer types, without the '?' or '>' before it. ReadCell cuts an item token at its
  // first ':' or '>', so a word holding either of those could not be matched after '?'.
  std::string_view word;
  TypeItems item;
};
// The size must match the entries: a spare slot would hold an empty word, and a bare "?" would
// then pass as an item. The words none, c, j, r and b are tested before this table after '>', so
// an item under one of those names could not be an alternative.
constexpr std::array<ItemWord, 16> kItemWords = {{
    {"key", TypeItems::key},
    {"sneaker", TypeItems::sneaker},
    {"magnet", TypeItems::magnet},
    {"jetpack", TypeItems::jetpack},
    {"trampoline", TypeItems::trampoline},
    {"2x", TypeItems::xpoint},
    {"hoverboard", TypeItems::hoverboard},
    {"booster", TypeItems::scoreBooster},
    {"headstart", TypeItems::headStart},
    {"mystery", TypeItems::mysteryBox},
    {"hoverbike", TypeItems::hoverbike},
    {"balloon", TypeItems::balloon},
    {"mission", TypeItems::missions},
    {"letter", TypeItems::challenge},
    {"bonusroad", TypeItems::roadBonus},
    {"reward", TypeItems::boxBonus},
}};

// Matches the whole word, case included; nullopt leaves the report to the caller, which knows the
// line and the token.
std::optional<TypeItems> ItemFromWord(std::string_view word) {
  for (const ItemWord& entry : kItemWords) {
    if (entry.word == word) return entry.item;
  }
  return std::nullopt;
}

// Takes the whole text or nothing: "12" gives 12, while "12x", "", "+5" and a number too big for
// int give nullopt. "-5" parses, so the callers check the range themselves.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Whole text or nothing, as in ParseInt; the decimal point is '.' whatever the locale.
std::optional<float> ParseMetres(std::string_view text) {
  float value = 0.0f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  // from_chars also reads "inf" and "nan"; an infinite length would pass the caller's test for a
  // positive number.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// A scene letter, two digits and an optional lower-case variant letter: "A00", "A03b", "X05".
bool IsPieceCode(std::string_view code) {
  // The size test comes first, so the indexing below stays within the text; code[3] is read only
  // when there are four characters.
  if (code.size() != 3 && code.size() != 4) return false;
  if (code[0] < 'A' || code[0] > 'Z') return false;
  if (code[1] < '0' || code[1] > '9' || code[2] < '0' || code[2] > '9') return false;
  return code.size() == 3 || (code[3] >= 'a' && code[3] <= 'z');
}

bool IsThemeName(std::string_view theme) {
  if (theme.empty()) return false;
  return std::all_of(theme.begin(), theme.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// What occupies the ground of one lane cell; at most one per cell, because a barrier on a roof or
// two trains in one place cannot be built.
enum class Ground { open, ramp, barrier, trainStart, standingBody, movingBody };

// One lane cell as the ramp rules and CheckFairness see it. Coins and items are left out, since
// they block nothing. A default cell is open ground.
struct Cell {
  Ground ground = Ground::open;
  PlacedKind trainKind = PlacedKind::none;  // for trainStart
};

class Parser {
 public:
  // Both texts are kept as views and must outlive the parser; what goes into the result is copied
  // into strings.
  Parser(std::string_view path, std::string_view text) : path_(path), text_(text) {}

  ParsedLayout Run() {
    result_.layout.path = std::string(path_);
    CheckPath();
    int lineNumber = 0;
    size_t at = 0;
    while (at <= text_.size()) {
      auto end = text_.find('\n', at);
      if (end == std::string_view::npos) end = text_.size();
      ++lineNumber;
      ReadLine(lineNumber, text_.substr(at, end - at));
      at = end + 1;
    }
    FinishGrid();
    FinishHeader(lastContentLine_ != 0 ? lastContentLine_ : 1);
    std::stable_sort(result_.layout.things.begin(), result_.layout.things.end(),
                     [](const PlacedThing& a, const PlacedThing& b) {
                       return a.row != b.row ? a.row < b.row : a.lane < b.lane;
                     });
    result_.layout.lastRowLine = rowLines_.empty() ? 0 : rowLines_.back();
    // The play checks read the grid as built, so they wait for a file without structural faults.
    if (result_.errors.empty()) {
      CheckFairness();
      for (LayoutError& error : CheckBalloonAir(result_.layout)) result_.errors.push_back(std::move(error));
    }
    return std::move(result_);
  }

 private:
  // The train now running down a lane. ReadCell sets remaining to the full length and takes one
  // off at the end of each row, the start row included: T4 leaves 3 after its own row, and the
  // third '=' brings it to 0. T1 owes no body row.
  struct PendingTrain {
    int remaining = 0;  // body rows still owed below the start row
    PlacedKind kind = PlacedKind::none;
    int line = 0;
    std::string token;
  };
  // A wall on one side that the next row may lengthen. It is remembered by index, because a
  // pointer into things would dangle once the vector grows.
  struct OpenWall {
    bool open = false;
    size_t thing = 0;
  };

  void Error(int line, std::string message) {
    result_.errors.push_back({std::string(path_), line, std::move(message)});
  }

  // The folder is the scene and the file name is the code, so a piece is found by its code alone.
  void CheckPath() {
    const auto slash = path_.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? path_ : path_.substr(slash + 1);
    const std::string_view folder = slash == std::string_view::npos ? std::string_view{} : path_.substr(0, slash);
    const auto folderSlash = folder.rfind('/');
    result_.layout.scene = std::string(folderSlash == std::string_view::npos ? folder : folder.substr(folderSlash + 1));
    if (result_.layout.scene.empty()) {
      Error(0, "a piece file must lie in its scene's folder, as <scene>/<code>.txt");
    }
    if (file.size() < 4 || file.substr(file.size() - 4) != ".txt") {
      Error(0, "a piece file's name must end in .txt");
      fileCode_ = file;
    } else {
      fileCode_ = file.substr(0, file.size() - 4);
    }
  }

  void ReadLine(int line, std::string_view raw) {
    // Everything from '#' on is a comment, so a line holding just a comment counts as blank and
    // '#' cannot be part of any value or cell.
    const auto hash = raw.find('#');
    const std::string_view content = TrimLayoutText(hash == std::string_view::npos ? raw : raw.substr(0, hash));
    if (content.empty()) return;
    lastContentLine_ = line;
    // The bar is tested before the colon because rows hold colons too, as a moving train's body or
    // before a chance. A header value therefore cannot contain '|'.
    if (content.find('|') != std::string_view::npos) {
      ReadRow(line, content);
      return;
    }
    const auto colon = content.find(':');
    if (colon == std::string_view::npos) {
      Error(line, "neither a 'key: value' header line nor a row of cells separated by '|'");
      return;
    }
    if (firstRowLine_ != 0) {
      Error(line, "header line after the rows; every header field comes before the first row");
      return;
    }
    ReadHeader(line, TrimLayoutText(content.substr(0, colon)), TrimLayoutText(content.substr(colon + 1)));
  }

  void ReadHeader(int line, std::string_view key, std::string_view value) {
    static const std::set<std::string_view> kKeys = {"code", "length", "variants", "variant-chance", "menu", "theme"};
    if (kKeys.count(key) == 0) {
      Error(line,
            "unknown header field " + Quoted(key) + " (fields: code, length, variants, variant-chance, menu, theme)");
      return;
    }
    if (!seenKeys_.emplace(std::string(key), line).second) {
      Error(line, "header field " + Quoted(key) + " is given twice");
      return;
    }
    PieceLayout& layout = result_.layout;
    if (key == "code") {
      layout.codeLine = line;
      if (!IsPieceCode(value)) {
        Error(line, "code " + Quoted(value) + " is not a scene letter and two digits with an optional variant letter");
        return;
      }
      layout.code = std::string(value);
      if (value != fileCode_) {
        Error(line, "code " + Quoted(value) + " differs from the file name " + Quoted(fileCode_));
      } else if (!layout.scene.empty() && layout.scene != value.substr(0, 1)) {
        Error(line, "code " + Quoted(value) + " does not start with its scene's letter " + Quoted(layout.scene));
      }
    } else if (key == "length") {
      lengthLine_ = line;
      const auto metres = ParseMetres(value);
      if (!metres || *metres <= 0.0f) {
        Error(line, "length " + Quoted(value) + " is not a positive number of metres");
        return;
      }
      layout.length = *metres;
    } else if (key == "variants") {
      layout.variantsLine = line;
      if (value == "-") return;
      const auto codes = LayoutWords(value);
      if (codes.empty()) Error(line, "variants is empty; write - for none");
      for (const auto code : codes) {
        if (!IsPieceCode(code)) {
          Error(line, "variant " + Quoted(code) + " is not a piece code");
        } else {
          layout.variants.emplace_back(code);
        }
      }
    } else if (key == "variant-chance") {
      chanceLine_ = line;
      const auto chance = ParseInt(value);
      if (!chance || *chance < 0 || *chance > 100) {
        Error(line, "variant-chance " + Quoted(value) + " is not a whole percent from 0 to 100");
        return;
      }
      layout.variantChance = *chance;
    } else if (key == "menu") {
      if (value != "yes" && value != "no") {
        Error(line, "menu " + Quoted(value) + " must be yes or no");
        return;
      }
      layout.supportMenu = value == "yes";
    } else if (key == "theme") {
      if (!IsThemeName(value)) {
        Error(line, "theme " + Quoted(value) + " must be a lower-case name (a-z, 0-9, -)");
        return;
      }
      layout.theme = std::string(value);
    }
  }

  void FinishHeader(int lastLine) {
    const int where = firstRowLine_ != 0 ? firstRowLine_ : lastLine;
    for (const char* key : {"code", "length", "variants", "variant-chance", "menu", "theme"}) {
      if (seenKeys_.count(key) == 0) {
        Error(where, std::string("header field '") + key + "' is missing before the rows");
      }
    }
    PieceLayout& layout = result_.layout;
    if (seenKeys_.count("variants") && seenKeys_.count("variant-chance") && layout.variants.empty() &&
        layout.variantChance != 0) {
      Error(chanceLine_, "variant-chance is above 0 but there are no variants");
    }
    if (rowCount_ == 0) {
      Error(where, "the piece has no rows");
    } else if (lengthLine_ != 0 && layout.length > 0.0f &&
               std::fabs(layout.length - static_cast<float>(rowCount_) * kLayoutRowMetres) > 0.001f) {
      Error(lengthLine_, "length " + FormatMetres(layout.length) + " m does not match " + std::to_string(rowCount_) +
                             " rows of " + FormatMetres(kLayoutRowMetres) + " m (" +
                             FormatMetres(static_cast<float>(rowCount_) * kLayoutRowMetres) + " m)");
    }
    layout.rowCount = rowCount_;
  }

  // to_string writes six decimals: "12.500000" becomes "12.5", and "90.000000" becomes "90." and
  // then "90". The point stops the loop, so the zero of 90 itself is kept.
  static std::string FormatMetres(float metres) {
    std::string text = std::to_string(metres);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }

  // Makes a thing one row long at the row being read; the caller sets the rest, such as a train's
  // rows and length or an item's kind.
  PlacedThing Thing(PlacedKind kind, int lane, int line) const {
    PlacedThing thing;
    thing.kind = kind;
    thing.lane = lane;
    // rowCount_ goes up only at the end of ReadRow, so here it is the zero-based index of the
    // current row. Counting earlier would shift each thing one row forward, with the first row no
    // longer at z = 0.
    thing.row = rowCount_;
    thing.z = static_cast<float>(rowCount_) * kLayoutRowMetres;
    thing.length = kLayoutRowMetres;
    thing.line = line;
    return thing;
  }

  void ReadRow(int line, std::string_view content) {
    if (firstRowLine_ == 0) firstRowLine_ = line;
    std::string_view cellsText = content;
    std::vector<std::string_view> markers;
    const auto at = content.find('@');
    if (at != std::string_view::npos) {
      cellsText = content.substr(0, at);
      markers = LayoutWords(content.substr(at));
    }
    std::vector<std::string_view> cells;
    size_t start = 0;
    while (true) {
      const auto bar = cellsText.find('|', start);
      cells.push_back(TrimLayoutText(
          cellsText.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start)));
      if (bar == std::string_view::npos) break;
      start = bar + 1;
    }
    if (cells.size() != kLayoutLanes + 2) {
      Error(line, "row has " + std::to_string(cells.size()) + " cells; a row is: side | lane | lane | lane | side");
      ++rowCount_;
      rows_.emplace_back();
      rowLines_.push_back(line);
      return;
    }
    ReadSide(line, cells.front(), kLaneLeftSide, 0);
    ReadSide(line, cells.back(), kLaneRightSide, 1);
    std::array<Cell, kLayoutLanes> row{};
    for (int lane = 0; lane < kLayoutLanes; ++lane) {
      row[static_cast<size_t>(lane)] = ReadCell(line, lane, cells[static_cast<size_t>(lane) + 1]);
    }
    for (const auto marker : markers) ReadMarker(line, marker);
    rows_.push_back(row);
    rowLines_.push_back(line);
    ++rowCount_;
  }

  // Joins W cells on consecutive rows into one wall thing: W on rows 3, 4 and 5 gives one wall at
  // row 3, three row lengths long. Here side picks the slot in walls_, 0 left and 1 right, while
  // lane is what gets stored in the thing.
  void ReadSide(int line, std::string_view cell, int lane, size_t side) {
    OpenWall& wall = walls_[side];
    if (cell == "W") {
      if (wall.open) {
        PlacedThing& thing = result_.layout.things[wall.thing];
        ++thing.rows;
        thing.length += kLayoutRowMetres;
      } else {
        wall.open = true;
        wall.thing = result_.layout.things.size();
        result_.layout.things.push_back(Thing(PlacedKind::wall, lane, line));
      }
      return;
    }
    // Anything but W ends the wall, an unknown symbol included; a later W starts a new thing.
    wall.open = false;
    if (cell != ".") {
      Error(line, "unknown side symbol " + Quoted(cell) + " (a side is . or W)");
    }
  }

  void ReadMarker(int line, std::string_view marker) {
    if (marker == "@tunnel-start") {
      if (tunnelLine_ != 0) {
        Error(line, "a tunnel starts inside the tunnel started at line " + std::to_string(tunnelLine_));
      }
      tunnelLine_ = line;
      result_.layout.things.push_back(Thing(PlacedKind::tunnelStart, kLaneAcross, line));
    } else if (marker == "@tunnel-end") {
      if (tunnelLine_ == 0) Error(line, "@tunnel-end without a @tunnel-start before it");
      tunnelLine_ = 0;
      result_.layout.things.push_back(Thing(PlacedKind::tunnelEnd, kLaneAcross, line));
    } else if (marker == "@gate") {
      result_.layout.things.push_back(Thing(PlacedKind::cameraGate, kLaneAcross, line));
    } else {
      Error(line, "unknown row marker " + Quoted(marker) + " (markers: @tunnel-start, @tunnel-end, @gate)");
    }
  }

  // The ":N>alt" tail of a token; returns false after reporting a fault.
  bool ReadChance(int line, std::string_view token, std::string_view tail, PlacedThing& thing) {
    std::string_view chanceText;
    std::string_view otherText;
    bool hasOther = false;
    // The alternative is cut off first, leaving ":N" or nothing. For "j:40>c" the tail is ":40>c",
    // which gives chance 40 and a coin as the alternative.
    const auto gt = tail.find('>');
    if (gt != std::string_view::npos) {
      hasOther = true;
      otherText = tail.substr(gt + 1);
      tail = tail.substr(0, gt);
    }
    // Without ":N" the thing keeps its default chance. A tail that starts with anything else, as
    // in "jx", makes the whole token unknown.
    if (!tail.empty()) {
      if (tail.front() != ':') {
        Error(line, "unknown symbol " + Quoted(token));
        return false;
      }
      chanceText = tail.substr(1);
      const auto chance = ParseInt(chanceText);
      if (!chance || *chance < 1 || *chance > 100) {
        Error(line, "chance in " + Quoted(token) + " is not a whole percent from 1 to 100");
        return false;
      }
      thing.chance = *chance;
    }
    if (hasOther) {
      // An alternative to a thing that shows every time could never appear; this catches ":100>c"
      // too. The test needs the chance read above.
      if (thing.chance == 100) {
        Error(line, Quoted(token) + " has an alternative but always shows; give a chance below 100");
        return false;
      }
      if (otherText == "none") {
        thing.other.kind = PlacedKind::none;
      } else if (otherText == "c") {
        thing.other.kind = PlacedKind::coin;
      } else if (otherText == "j") {
        thing.other.kind = PlacedKind::barrierJump;
      } else if (otherText == "r") {
        thing.other.kind = PlacedKind::barrierRoll;
      } else if (otherText == "b") {
        thing.other.kind = PlacedKind::barrierEither;
      } else if (const auto item = ItemFromWord(otherText)) {
        thing.other.kind = PlacedKind::item;
        thing.other.item = *item;
      } else {
        Error(line, "unknown alternative " + Quoted(otherText) + " in " + Quoted(token) +
                        " (none, c, j, r, b or an item word)");
        return false;
      }
    }
    return true;
  }

  Cell ReadCell(int line, int lane, std::string_view text) {
    Cell cell;
    const size_t laneIndex = static_cast<size_t>(lane);
    PendingTrain& pending = trains_[laneIndex];
    const auto tokens = LayoutWords(text);
    bool groundSet = false;
    auto setGround = [&](Ground ground, std::string_view token) {
      if (groundSet) {
        Error(line, "lane " + std::to_string(lane + 1) + " holds two of train, ramp, barrier (" + Quoted(token) + ")");
        return false;
      }
      groundSet = true;
      cell.ground = ground;
      return true;
    };
    if (tokens.empty()) {
      Error(line, "lane " + std::to_string(lane + 1) + " is empty; write . for nothing");
    }
    for (const auto token : tokens) {
      if (token == ".") {
        if (tokens.size() != 1) Error(line, "'.' means nothing and stands alone in its cell");
      } else if (token == "c" || token == "~" || token == "^") {
        const PlacedKind kind = token == "c"   ? PlacedKind::coin
                                : token == "~" ? PlacedKind::coinArc
                                               : PlacedKind::coinHigh;
        result_.layout.things.push_back(Thing(kind, lane, line));
      } else if (token == "=" || token == ":") {
        const Ground body = token == "=" ? Ground::standingBody : Ground::movingBody;
        const PlacedKind wanted = token == "=" ? PlacedKind::trainStanding : PlacedKind::trainMoving;
        if (!setGround(body, token)) continue;
        if (pending.remaining == 0 || pending.kind != wanted) {
          Error(line, Quoted(token) + " in lane " + std::to_string(lane + 1) + " continues no " +
                          (token == "=" ? "standing (T)" : "moving (M)") + " train");
        }
      } else if (token == "/") {
        if (setGround(Ground::ramp, token)) {
          result_.layout.things.push_back(Thing(PlacedKind::ramp, lane, line));
        }
      } else if (token[0] == 'j' || token[0] == 'r' || token[0] == 'b') {
        const PlacedKind kind = token[0] == 'j'   ? PlacedKind::barrierJump
                                : token[0] == 'r' ? PlacedKind::barrierRoll
                                                  : PlacedKind::barrierEither;
        PlacedThing thing = Thing(kind, lane, line);
        if (!ReadChance(line, token, token.substr(1), thing)) continue;
        if (setGround(Ground::barrier, token)) result_.layout.things.push_back(thing);
      } else if (token[0] == 'T' || token[0] == 'M') {
        const auto digits = token.find_first_not_of("0123456789", 1);
        const std::string_view count =
            token.substr(1, digits == std::string_view::npos ? std::string_view::npos : digits - 1);
        const auto rows = ParseInt(count);
        if (!rows || *rows < 1 || *rows > 99) {
          Error(line, "train " + Quoted(token) + " needs its length in rows, 1 to 99 (T4, M6)");
          continue;
        }
        PlacedThing thing = Thing(token[0] == 'T' ? PlacedKind::trainStanding : PlacedKind::trainMoving, lane, line);
        thing.rows = *rows;
        thing.length = static_cast<float>(*rows) * kLayoutRowMetres;
        if (!ReadChance(line, token, digits == std::string_view::npos ? std::string_view{} : token.substr(digits),
                        thing)) {
          continue;
        }
        if (!setGround(Ground::trainStart, token)) continue;
        cell.trainKind = thing.kind;
        if (pending.remaining > 0) {
          Error(line, "train " + Quoted(token) + " starts inside the " + pending.token + " train of line " +
                          std::to_string(pending.line));
        }
        pending = {*rows, thing.kind, line, std::string(token)};
        result_.layout.things.push_back(thing);
      } else if (token[0] == '?') {
        const auto tail = token.find_first_of(":>");
        const std::string_view word =
            token.substr(1, tail == std::string_view::npos ? std::string_view::npos : tail - 1);
        const auto item = ItemFromWord(word);
        if (!item) {
          Error(line, "unknown item " + Quoted(word) + " in " + Quoted(token));
          continue;
        }
        PlacedThing thing = Thing(PlacedKind::item, lane, line);
        thing.item = *item;
        if (!ReadChance(line, token, tail == std::string_view::npos ? std::string_view{} : token.substr(tail), thing)) {
          continue;
        }
        result_.layout.things.push_back(thing);
      } else {
        Error(line, "unknown symbol " + Quoted(token));
      }
    }
    // A train owes its body on every row it covers, so its length reads straight off the grid.
    if (pending.remaining > 0 && cell.ground != Ground::trainStart) {
      const Ground wanted = pending.kind == PlacedKind::trainStanding ? Ground::standingBody : Ground::movingBody;
      // An empty cell or a body of the other kind has been reported already.
      if (cell.ground != Ground::standingBody && cell.ground != Ground::movingBody && !tokens.empty()) {
        Error(line, "the " + pending.token + " train of line " + std::to_string(pending.line) + " still covers lane " +
                        std::to_string(lane + 1) + " here; write " + (wanted == Ground::standingBody ? "'='" : "':'"));
      }
    }
    if (pending.remaining > 0) --pending.remaining;
    CheckRampBefore(line, lane, cell);
    // A ramp climbs a whole train's height; over one row it would be a wall, so it starts on the
    // open ground of the row before it.
    if (cell.ground == Ground::ramp && (rows_.empty() || rows_.back()[laneIndex].ground != Ground::open)) {
      Error(line, "the ramp in lane " + std::to_string(lane + 1) +
                      " has no free row before it to rise over; leave the ground of the row before it open");
    }
    ramps_[laneIndex] = cell.ground == Ground::ramp ? line : 0;
    return cell;
  }

  void CheckRampBefore(int line, int lane, const Cell& cell) {
    const int rampLine = ramps_[static_cast<size_t>(lane)];
    if (rampLine != 0 && !(cell.ground == Ground::trainStart && cell.trainKind == PlacedKind::trainStanding)) {
      Error(rampLine, "the ramp in lane " + std::to_string(lane + 1) +
                          " leads onto no standing train (T) on the next row (line " + std::to_string(line) + ")");
    }
  }

  void FinishGrid() {
    for (int lane = 0; lane < kLayoutLanes; ++lane) {
      const PendingTrain& pending = trains_[static_cast<size_t>(lane)];
      if (pending.remaining > 0) {
        Error(pending.line, "the " + pending.token + " train in lane " + std::to_string(lane + 1) +
                                " runs past the end of the piece");
      }
      const int rampLine = ramps_[static_cast<size_t>(lane)];
      if (rampLine != 0) {
        Error(rampLine, "the ramp in lane " + std::to_string(lane + 1) + " is on the last row and leads onto nothing");
      }
    }
    if (tunnelLine_ != 0) {
      Error(tunnelLine_, "the tunnel started here does not end within the piece");
    }
  }

  // Walks the rows tracking where the hero can be (on the ground or on a roof, per lane). A roof
  // is reached only from a ramp straight before it or from a roof straight before it, or from the
  // roof next to it; the ground from anywhere behind or beside. Barriers never close a lane: each
  // kind has a move that passes it. Trains with a chance are taken as present: the hero must get
  // through the worst case.
  void CheckFairness() {
    std::array<bool, kLayoutLanes> ground{};
    std::array<bool, kLayoutLanes> roof{};
    std::array<bool, kLayoutLanes> rampBehind{};
    ground.fill(true);
    for (size_t r = 0; r < rows_.size(); ++r) {
      const auto& row = rows_[r];
      std::array<bool, kLayoutLanes> open{};
      std::array<bool, kLayoutLanes> top{};
      std::array<bool, kLayoutLanes> nextGround{};
      std::array<bool, kLayoutLanes> nextRoof{};
      for (size_t l = 0; l < kLayoutLanes; ++l) {
        const Ground g = row[l].ground;
        open[l] = g == Ground::open || g == Ground::ramp || g == Ground::barrier;
        top[l] =
            g == Ground::standingBody || (g == Ground::trainStart && row[l].trainKind == PlacedKind::trainStanding);
        nextGround[l] = open[l] && (ground[l] || roof[l]);
        nextRoof[l] = top[l] && (roof[l] || rampBehind[l]);
      }
      for (bool changed = true; changed;) {
        changed = false;
        for (size_t l = 0; l < kLayoutLanes; ++l) {
          for (const size_t n : {l - 1, l + 1}) {
            if (n >= static_cast<size_t>(kLayoutLanes)) continue;  // l - 1 wraps for lane 0
            if ((nextGround[l] || nextRoof[l]) && open[n] && !nextGround[n]) {
              nextGround[n] = changed = true;
            }
            if (nextRoof[l] && top[n] && !nextRoof[n]) nextRoof[n] = changed = true;
          }
        }
      }
      const bool any = std::find(nextGround.begin(), nextGround.end(), true) != nextGround.end() ||
                       std::find(nextRoof.begin(), nextRoof.end(), true) != nextRoof.end();
      if (!any) {
        const bool noOpenLane = std::find(open.begin(), open.end(), true) == open.end();
        Error(rowLines_[r], noOpenLane ? "unfair: no way through this row, every lane is blocked (a moving "
                                         "train, or a standing train with no ramp onto its roof)"
                                       : "unfair: no way through this row, its open lanes cannot be reached "
                                         "from the row before");
        // Start afresh from this row, so one blockage is reported once, not on every row after.
        nextGround = open;
        nextRoof = top;
      }
      ground = nextGround;
      roof = nextRoof;
      for (size_t l = 0; l < kLayoutLanes; ++l) {
        rampBehind[l] = row[l].ground == Ground::ramp && ground[l];
      }
    }
  }

  std::string_view path_;
  std::string_view text_;
  // A view into path_, set by CheckPath before any line is read, since the code line is compared
  // with it.
  std::string_view fileCode_;
  ParsedLayout result_;
  // The transparent comparison lets a string_view or a literal be looked up without making a
  // string.
  std::map<std::string, int, std::less<>> seenKeys_;
  // In this and the other line fields 0 means not seen yet. Once it is set, header lines are
  // refused.
  int firstRowLine_ = 0;
  int lengthLine_ = 0;
  int chanceLine_ = 0;
  int tunnelLine_ = 0;
  int lastContentLine_ = 0;
  int rowCount_ = 0;
  // One entry per row read, malformed rows included, with rowLines_ giving the file line of the
  // same index.
  std::vector<std::array<Cell, kLayoutLanes>> rows_;
  std::vector<int> rowLines_;
  std::array<PendingTrain, kLayoutLanes> trains_{};
  // Per lane, the line of the ramp on the row just read, or 0 when there was none.
  std::array<int, kLayoutLanes> ramps_{};
  std::array<OpenWall, 2> walls_{};
};

}  // namespace

// Stripping '\r' lets files with Windows line ends read the same. The result is a view into the
// argument, which must stay alive.
std::string_view TrimLayoutText(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Runs of blanks count as one separator, so no word is empty and callers may read a word's first
// character unchecked. The words are views into the text.
std::vector<std::string_view> LayoutWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < text.size()) {
    const auto start = text.find_first_not_of(" \t\r", at);
    if (start == std::string_view::npos) break;
    auto end = text.find_first_of(" \t\r", start);
    if (end == std::string_view::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

// There is no default case, so a compiler can warn when a new kind has no name here; a value
// outside the enum gives an empty name.
std::string_view PlacedKindName(PlacedKind kind) {
  switch (kind) {
    case PlacedKind::none: return "none";
    case PlacedKind::trainStanding: return "trainStanding";
    case PlacedKind::trainMoving: return "trainMoving";
    case PlacedKind::barrierJump: return "barrierJump";
    case PlacedKind::barrierRoll: return "barrierRoll";
    case PlacedKind::barrierEither: return "barrierEither";
    case PlacedKind::ramp: return "ramp";
    case PlacedKind::wall: return "wall";
    case PlacedKind::tunnelStart: return "tunnelStart";
    case PlacedKind::tunnelEnd: return "tunnelEnd";
    case PlacedKind::cameraGate: return "cameraGate";
    case PlacedKind::coin: return "coin";
    case PlacedKind::coinArc: return "coinArc";
    case PlacedKind::coinHigh: return "coinHigh";
    case PlacedKind::item: return "item";
  }
  return "";
}

// Gives "A/A03.txt:12: message", or "A/A03.txt: message" for a fault of the whole file.
std::string LayoutError::Text() const {
  std::string text = path;
  if (line > 0) text += ":" + std::to_string(line);
  return text + ": " + message;
}

ParsedLayout ParsePieceLayout(std::string_view path, std::string_view text) { return Parser(path, text).Run(); }

PieceSet LoadPieceSet(const std::vector<EmbeddedFile>& files) {
  std::vector<EmbeddedFile> sorted = files;
  std::sort(sorted.begin(), sorted.end(), [](const EmbeddedFile& a, const EmbeddedFile& b) { return a.path < b.path; });
  PieceSet set;
  std::vector<ParsedLayout> parsed;
  parsed.reserve(sorted.size());
  for (const EmbeddedFile& file : sorted) {
    parsed.push_back(ParsePieceLayout(file.path, file.text));
    for (const LayoutError& error : parsed.back().errors) set.errors.push_back(error);
  }
  // Codes are looked up per scene by the generator, but a code names one piece everywhere, so a
  // copied file left with its old code is caught even across scenes.
  std::map<std::string, const PieceLayout*> byCode;
  for (const ParsedLayout& one : parsed) {
    const PieceLayout& layout = one.layout;
    if (layout.code.empty()) continue;
    const auto [found, inserted] = byCode.emplace(layout.code, &layout);
    if (!inserted) {
      set.errors.push_back(
          {layout.path, layout.codeLine, "code " + Quoted(layout.code) + " is already used by " + found->second->path});
    }
  }
  for (const ParsedLayout& one : parsed) {
    const PieceLayout& layout = one.layout;
    for (const std::string& variant : layout.variants) {
      const auto found = byCode.find(variant);
      std::string fault;
      if (variant == layout.code) {
        fault = "variant " + Quoted(variant) + " names the piece itself";
      } else if (found == byCode.end()) {
        fault = "variant " + Quoted(variant) + " names no piece of the set";
      } else if (found->second->scene != layout.scene) {
        fault = "variant " + Quoted(variant) + " belongs to scene " + Quoted(found->second->scene) + ", not " +
                Quoted(layout.scene);
      }
      if (!fault.empty()) set.errors.push_back({layout.path, layout.variantsLine, fault});
    }
  }
  for (ParsedLayout& one : parsed) {
    if (one.errors.empty()) set.pieces.push_back(std::move(one.layout));
  }
  return set;
}

// The list is built at the first call and kept for the rest of the program, so the returned
// reference stays valid.
const std::vector<EmbeddedFile>& TrackPieceFiles() {
  static const std::vector<EmbeddedFile> files = [] {
    std::vector<EmbeddedFile> all;
    for (size_t i = 0; i < vx::track_data::FileCount(); ++i) {
      // Pieces live in their scene's folder; a file at the top (the scene list) is not a piece.
      if (vx::track_data::FilePath(i).find('/') == std::string_view::npos) continue;
      all.push_back({vx::track_data::FilePath(i), vx::track_data::FileText(i)});
    }
    return all;
  }();
  return files;
}

// Looks through every embedded file, those at the top included, by exact path. An unknown path
// gives an empty view, just as an empty file would.
std::string_view TrackEmbeddedFile(std::string_view path) {
  for (size_t i = 0; i < vx::track_data::FileCount(); ++i) {
    if (vx::track_data::FilePath(i) == path) return vx::track_data::FileText(i);
  }
  return {};
}
