// Reading the built-in track once.
#include "content/track/track_data.h"

namespace content {

// Fills a function-local static on the first call, loading the pieces before the scene list
// because that list is read against them.
const TrackData& Track() {
  static const TrackData data = [] {
    TrackData d;
    d.pieces = LoadPieceSet(TrackPieceFiles());
    d.scenes = LoadSceneList(d.pieces);
    d.errors = d.pieces.errors;
    d.errors.insert(d.errors.end(), d.scenes.errors.begin(), d.scenes.errors.end());
    return d;
  }();
  return data;
}

}  // namespace content
