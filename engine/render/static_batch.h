// Static batching: folds the static geometry of a template (a track piece) into one mesh per
// layer with one submesh per material, built once when the template is made, so every copy of
// the piece draws its scenery in a few calls.
// Owns nothing after the call: the merged meshes belong to the new renderers, which live on
// the template (and its copies) like any other component.
#pragma once

#include "engine/core/handle.h"

namespace engine {

class Object;

// Every enabled MeshRenderer flagged isStatic (and not instanced) in root's subtree, on an
// object active relative to root, is merged into a child of root named "[merged]" (one per
// layer: "[merged 8]" for layer 8), in root's space; the merged renderers are destroyed, their
// objects (and any colliders) stay. Merged geometry never toggles: leave anything the game
// shows, hides or moves unflagged. Returns how many renderers were merged.
int MergeStaticChildren(Handle<Object> root);

}  // namespace engine
