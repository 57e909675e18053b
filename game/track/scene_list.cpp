// Parsing and checking the scene list.
#include "game/track/scene_list.h"

#include <set>

namespace {

// More pieces than the generator keeps on show: the piece at the next index is never on show.
constexpr size_t kMinNormalCodes = 5;
// A bonus road is laid with one piece more on show while it is flown backwards.
constexpr size_t kMinBonusCodes = 6;

}  // namespace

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
  std::set<std::string> known;
  for (const PieceLayout& piece : pieces.pieces) known.insert(piece.code);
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
      if (!known.count(code)) error(lineNumber, "no piece has the code '" + code + "'");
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
  return list;
}

SceneList LoadSceneList(const PieceSet& pieces) {
  constexpr std::string_view kPath = "scenes.txt";
  const std::string_view text = TrackEmbeddedFile(kPath);
  if (text.empty()) {
    SceneList list;
    list.errors.push_back({std::string(kPath), 0, "the scene list is missing or empty"});
    return list;
  }
  return ParseSceneList(kPath, text, pieces);
}
