// Parsing and checking the scene list.
#include "game/track/scene_list.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace {

// More pieces than the generator keeps on show: the piece at the next index is never on show.
constexpr size_t kMinNormalCodes = 5;
// A bonus road is laid with one piece more on show while it is flown backwards.
constexpr size_t kMinBonusCodes = 6;

bool IsRewardBox(PlacedKind kind, TypeItems item) { return kind == PlacedKind::item && item == TypeItems::boxBonus; }

// A bonus road runs its pieces in list order and lays nothing after its last one, where the
// hero can only fall; taking the reward box ends the road at once, and off a bonus road the box
// does nothing. So a road ends in a box that always shows, on its last piece's last row, and a
// box stands nowhere else a scene lays it.
void CheckRewardBoxes(const SceneList& list, const std::map<std::string, const PieceLayout*, std::less<>>& byCode,
                      std::vector<LayoutError>& errors) {
  std::set<std::pair<std::string, int>> told;  // a piece laid by several scenes hears of a box once
  for (const SceneEntry& scene : list.scenes) {
    for (size_t i = 0; i < scene.codes.size(); ++i) {
      const auto found = byCode.find(scene.codes[i]);
      if (found == byCode.end()) continue;  // reported as an unknown code
      const PieceLayout& piece = *found->second;
      const bool roadEnd = scene.kind == SceneKind::bonus && i + 1 == scene.codes.size();
      if (roadEnd) {
        const bool ends = std::any_of(piece.things.begin(), piece.things.end(), [&](const PlacedThing& t) {
          return t.row == piece.rowCount - 1 && IsRewardBox(t.kind, t.item) && t.chance == 100;
        });
        if (!ends) {
          errors.push_back({piece.path, piece.lastRowLine,
                            "bonus road '" + scene.name +
                                "' ends with this piece, so its last row needs a reward box that always shows "
                                "(?reward, no chance): past the end of the road the hero can only fall"});
        }
        continue;
      }
      for (const PlacedThing& t : piece.things) {
        if (!IsRewardBox(t.kind, t.item) && !IsRewardBox(t.other.kind, t.other.item)) continue;
        if (!told.emplace(piece.path, t.line).second) continue;
        const std::string where =
            scene.kind == SceneKind::bonus
                ? "a reward box ends the bonus road when it is taken, but '" + scene.name + "' goes on after this " +
                      "piece with " + scene.codes[i + 1]
                : "a reward box works only on a bonus road, and scene '" + scene.name + "' is normal running";
        errors.push_back({piece.path, t.line, where + "; put the box on the last row of a bonus road's last piece"});
      }
    }
  }
}

}  // namespace

// Returns positions in scenes, in ascending order, so the numbers hold only while that list keeps
// its order. Empty when no entry has the kind.
std::vector<int> SceneList::IndicesOf(SceneKind kind) const {
  std::vector<int> out;
  for (size_t i = 0; i < scenes.size(); ++i) {
    if (scenes[i].kind == kind) out.push_back(static_cast<int>(i));
  }
  return out;
}

SceneList ParseSceneList(std::string_view path, std::string_view text, const PieceSet& pieces) {
  SceneList list;
  const std::string file(path);
  auto error = [&](int line, std::string message) { list.errors.push_back({file, line, std::move(message)}); };
  std::map<std::string, const PieceLayout*, std::less<>> byCode;
  for (const PieceLayout& piece : pieces.pieces) byCode.emplace(piece.code, &piece);
  std::set<std::string> names;

  int lineNumber = 0;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = TrimLayoutText(line);
    if (line.empty()) continue;
    const std::vector<std::string_view> words = LayoutWords(line);
    if (words.size() < 2) {
      error(lineNumber, "a scene needs a name, a kind (normal or bonus) and its piece codes");
      continue;
    }
    SceneEntry scene;
    scene.name = std::string(words[0]);
    scene.line = lineNumber;
    if (!names.insert(scene.name).second) error(lineNumber, "scene '" + scene.name + "' is listed twice");
    if (words[1] == "normal") {
      scene.kind = SceneKind::normal;
    } else if (words[1] == "bonus") {
      scene.kind = SceneKind::bonus;
    } else {
      error(lineNumber, "unknown scene kind '" + std::string(words[1]) + "' (normal or bonus)");
    }
    for (size_t i = 2; i < words.size(); ++i) {
      const std::string code(words[i]);
      if (!byCode.count(code)) error(lineNumber, "no piece has the code '" + code + "'");
      scene.codes.push_back(code);
    }
    const size_t need = scene.kind == SceneKind::normal ? kMinNormalCodes : kMinBonusCodes;
    if (scene.codes.size() < need) {
      error(lineNumber, "scene '" + scene.name + "' has " + std::to_string(scene.codes.size()) + " pieces; a " +
                            (scene.kind == SceneKind::normal ? "normal scene" : "bonus road") + " needs at least " +
                            std::to_string(need));
    }
    list.scenes.push_back(std::move(scene));
    if (end == text.size()) break;
  }
  if (list.NormalIndices().size() < 2)
    error(0, "at least two normal scenes are needed (a scene change goes to another)");
  if (list.BonusIndices().empty()) error(0, "at least one bonus road is needed");
  CheckRewardBoxes(list, byCode, list.errors);
  return list;
}

SceneList LoadSceneList(const PieceSet& pieces) {
  constexpr std::string_view kPath = "scenes.txt";
  const std::string_view text = TrackEmbeddedFile(kPath);
  // Returning here gives one clear error; parsing an empty text would report both missing scene
  // kinds instead.
  if (text.empty()) {
    SceneList list;
    list.errors.push_back({std::string(kPath), 0, "the scene list is missing or empty"});
    return list;
  }
  return ParseSceneList(kPath, text, pieces);
}
