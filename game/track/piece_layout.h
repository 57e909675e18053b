// Track-piece layouts: the designers' plain-text files (content/track/<scene>/<code>.txt, the
// format is documented in content/track/README.md) parsed into a PieceLayout, and the checks that
// let start-up refuse a broken piece set: one file's structure, its fairness (every row leaves a
// way through), its balloons' open air (balloon_air_check.h), and the set's cross-file rules
// (unique codes, variants that exist).
// Owns only parsed data and error texts; turning a layout into piece templates is someone
// else's job. No engine drawing, no state: every function is pure and may run at any time.
// Lifetime: parsed layouts own their strings; the embedded files' views point into the binary
// and stay valid for the whole process.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/core/modules.h"

// One row of a layout is this many metres along the running axis; a piece's length must be its
// row count times this, so a designer never has to reconcile two lengths by hand.
inline constexpr float kLayoutRowMetres = 2.0f;
inline constexpr int kLayoutLanes = 3;

// Lane numbers of placed things: 0..2 are the lanes left to right; the sides and the whole
// width carry walls, tunnels and camera gates.
inline constexpr int kLaneLeftSide = -1;
inline constexpr int kLaneRightSide = kLayoutLanes;
inline constexpr int kLaneAcross = kLayoutLanes + 1;

enum class PlacedKind {
  none,  // only as an alternative: nothing shows instead
  trainStanding,
  trainMoving,
  barrierJump,    // low: jump over it
  barrierRoll,    // high: roll under it
  barrierEither,  // jump over or roll under
  ramp,           // runs up onto the roof of the standing train right after it
  wall,           // on a side; lane is kLaneLeftSide or kLaneRightSide
  tunnelStart,
  tunnelEnd,
  cameraGate,
  coin,      // on the ground, or on a train roof
  coinArc,   // at jump height, for arcs over barriers
  coinHigh,  // at flight height, shown only while the hero flies
  item,      // see PlacedThing::item
};

std::string_view PlacedKindName(PlacedKind kind);

// The text rules every designer's file shares: blanks are spaces, tabs and carriage returns.
std::string_view TrimLayoutText(std::string_view text);
std::vector<std::string_view> LayoutWords(std::string_view text);

// What shows in a thing's place when its chance roll fails.
struct Alternative {
  PlacedKind kind = PlacedKind::none;
  TypeItems item = TypeItems::coin;  // when kind is item
};

struct PlacedThing {
  PlacedKind kind = PlacedKind::none;
  int lane = 0;
  int row = 0;                       // first row, counted from the piece's near end
  int rows = 1;                      // rows covered (trains, walls)
  float z = 0.0f;                    // metres from the piece's near end to the thing's near end
  float length = 0.0f;               // metres along z
  TypeItems item = TypeItems::coin;  // when kind is item
  int chance = 100;                  // percent that it shows
  Alternative other;                 // shown instead when it does not
  int line = 0;                      // line of the file it came from
};

struct PieceLayout {
  std::string path;   // "A/A03b.txt", relative to content/track
  std::string scene;  // the folder: "A"
  std::string code;
  float length = 0.0f;
  std::vector<std::string> variants;
  int variantChance = 0;
  bool supportMenu = true;
  std::string theme;
  int rowCount = 0;
  std::vector<PlacedThing> things;  // in row order, lanes left to right within a row
  // Where the set-wide checks point when a code or a variant list is wrong.
  int codeLine = 0;
  int variantsLine = 0;
  int lastRowLine = 0;  // where a piece that must end in something is told so
};

struct LayoutError {
  std::string path;
  int line = 0;  // 0 when the error belongs to the whole file
  std::string message;
  // "A/A00.txt:12: message", the form start-up logs and tests match.
  std::string Text() const;
};

struct ParsedLayout {
  PieceLayout layout;  // as far as it could be read; trust it only when errors is empty
  std::vector<LayoutError> errors;
};

// One file on its own: header, grid, symbols, lengths, and fairness.
ParsedLayout ParsePieceLayout(std::string_view path, std::string_view text);

struct EmbeddedFile {
  std::string_view path;  // relative to content/track, "/"-separated
  std::string_view text;
};

struct PieceSet {
  std::vector<PieceLayout> pieces;  // every file that parsed cleanly, in path order
  std::vector<LayoutError> errors;  // every error of every file and of the set
};

// Every file of every scene together: each file's own errors, plus duplicate codes and variant
// codes that name no other piece of the same scene. Start-up refuses the set unless errors is
// empty.
PieceSet LoadPieceSet(const std::vector<EmbeddedFile>& files);

// The layout files built into the binary from content/track, in path order: every file inside
// a scene folder.
const std::vector<EmbeddedFile>& TrackPieceFiles();
// Any file built in from content/track by its relative path ("scenes.txt"); empty when none.
std::string_view TrackEmbeddedFile(std::string_view path);
