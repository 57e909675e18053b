// The loading scene: the save loader and the resource holder. The pools, the progress bar and
// the switch to the main scene join it as the track and the interface arrive.
#pragma once

namespace content {
void BuildLoadingScene();
}  // namespace content
