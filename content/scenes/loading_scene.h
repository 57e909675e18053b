// The loading scene: the save loader, the resource holder and a plain switch to the main scene
// once the save is loaded. The pools and the progress bar join it as the track and the
// interface arrive.
#pragma once

namespace content {
void BuildLoadingScene();
}  // namespace content
