// The balloon's open air (balloon_air_check.h). Why these rows: the balloon stands 3.6 m across,
// wider than a row, so it reaches over the rows either side of its own; the hero takes it from
// up to about 2.6 m before its centre when running at it, or from above it when coming down from
// a jump; and from then on the track and its trains stand still while the hero climbs. So the
// hero and the balloon rise over the balloon's row and the rows just before and after it.
// A piece's neighbours are not known here; past either end of the piece counts as open air, as
// the fairness walk takes a piece's near end to be open.
#include "game/track/balloon_air_check.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

bool IsTrain(PlacedKind kind) { return kind == PlacedKind::trainStanding || kind == PlacedKind::trainMoving; }

bool IsBarrier(PlacedKind kind) {
  return kind == PlacedKind::barrierJump || kind == PlacedKind::barrierRoll || kind == PlacedKind::barrierEither;
}

bool IsBalloon(PlacedKind kind, TypeItems item) { return kind == PlacedKind::item && item == TypeItems::balloon; }

std::string_view ObstacleName(PlacedKind kind) {
  switch (kind) {
    case PlacedKind::trainStanding: return "standing train";
    case PlacedKind::trainMoving: return "moving train";
    case PlacedKind::barrierJump: return "low barrier";
    case PlacedKind::barrierRoll: return "high barrier";
    default: return "jump-or-roll barrier";
  }
}

struct Span {
  int first = 0, last = 0;  // rows, both included
  int line = 0, endLine = 0;
};

bool Overlaps(int first, int last, int from, int to) { return first <= to && last >= from; }

}  // namespace

std::vector<LayoutError> CheckBalloonAir(const PieceLayout& layout) {
  std::vector<LayoutError> errors;
  if (layout.rowCount <= 0) return errors;
  // A tunnel's roof covers every row from its start marker to its end marker.
  std::vector<Span> tunnels;
  for (const PlacedThing& t : layout.things) {
    if (t.kind == PlacedKind::tunnelStart) tunnels.push_back({t.row, layout.rowCount - 1, t.line, 0});
    if (t.kind == PlacedKind::tunnelEnd && !tunnels.empty() && tunnels.back().endLine == 0) {
      tunnels.back().last = t.row;
      tunnels.back().endLine = t.line;
    }
  }
  for (const PlacedThing& balloon : layout.things) {
    // A balloon shown in its own right, or in the place of the thing it is the alternative of:
    // either way that thing never stands there with it.
    if (!IsBalloon(balloon.kind, balloon.item) && !IsBalloon(balloon.other.kind, balloon.other.item)) continue;
    const float centre = balloon.z + balloon.length * 0.5f;
    const int row = std::clamp(static_cast<int>(std::floor(centre / kLayoutRowMetres)), 0, layout.rowCount - 1);
    const int from = std::max(row - 1, 0), to = std::min(row + 1, layout.rowCount - 1);
    // On a roof the hero rises from the train's height: nothing in a lane stands higher.
    bool onRoof = false;
    for (const PlacedThing& t : layout.things) {
      if (&t != &balloon && t.lane == balloon.lane && IsTrain(t.kind) && centre >= t.z && centre < t.z + t.length) {
        onRoof = true;
      }
    }
    std::string blocker;
    for (const PlacedThing& t : layout.things) {
      if (!blocker.empty()) break;
      if (&t == &balloon || !Overlaps(t.row, t.row + t.rows - 1, from, to)) continue;
      if (t.kind == PlacedKind::cameraGate) {
        blocker = "the camera gate's arch on line " + std::to_string(t.line) + " is over it";
      } else if (t.lane == balloon.lane && !onRoof && (IsTrain(t.kind) || IsBarrier(t.kind))) {
        blocker = "the " + std::string(ObstacleName(t.kind)) + " on line " + std::to_string(t.line) + " is in its lane";
      } else if (t.lane == balloon.lane && !onRoof && IsBarrier(t.other.kind)) {
        blocker = "the " + std::string(ObstacleName(t.other.kind)) + " that may show on line " +
                  std::to_string(t.line) + " is in its lane";
      }
    }
    for (const Span& tunnel : tunnels) {
      if (blocker.empty() && Overlaps(tunnel.first, tunnel.last, from, to)) {
        blocker = "the roof of the tunnel of lines " + std::to_string(tunnel.line) + "-" +
                  std::to_string(tunnel.endLine) + " is over it";
      }
    }
    if (blocker.empty()) continue;
    errors.push_back({layout.path, balloon.line,
                      "a balloon needs open air above it: the hero rises straight up from it while the track stands "
                      "still, so on its row and the rows just before and after it its lane must hold no train or "
                      "barrier (a roof it stands on is fine) and no tunnel or camera gate may cross; here " +
                          blocker});
  }
  return errors;
}
