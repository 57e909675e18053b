// The scene list: which pieces make each themed stretch of track, in the order the generator lays
// them, and which stretches are normal running and which bonus roads. Designers keep it in
// content/track/scenes.txt beside the pieces; the format is in content/track/README.md.
// Owns only parsed data and error texts; pure functions, callable at any time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/track/piece_layout.h"

enum class SceneKind { normal, bonus };

struct SceneEntry {
  std::string name;  // "A", "X1": for people and error texts
  SceneKind kind = SceneKind::normal;
  std::vector<std::string> codes;  // in laying order
  int line = 0;
};

struct SceneList {
  std::vector<SceneEntry> scenes;  // the index of an entry is the generator's scene index
  std::vector<LayoutError> errors;
  std::vector<int> IndicesOf(SceneKind kind) const;
  std::vector<int> NormalIndices() const { return IndicesOf(SceneKind::normal); }
  std::vector<int> BonusIndices() const { return IndicesOf(SceneKind::bonus); }
};

// Reads the list and checks it against the pieces: every code names a piece, a normal scene has
// more pieces than the four on show, a bonus road more than five, there are at least two normal
// scenes (a scene change needs another to go to) and at least one bonus road. And where the
// reward box may stand: each bonus road's last piece ends in one that always shows, on its last
// row, and no other piece a scene lays holds one (these errors name the piece's file).
SceneList ParseSceneList(std::string_view path, std::string_view text, const PieceSet& pieces);

// The list built into the binary (content/track/scenes.txt), checked against `pieces`.
SceneList LoadSceneList(const PieceSet& pieces);
