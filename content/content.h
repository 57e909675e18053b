// What an editor would have made, registered with the engine: the scenes (the loading scene
// first, so it is the one built before frame 1) and the layer names.
#pragma once

namespace content {

// Registers layers and every scene builder. Call once before the first frame.
void RegisterAll();

// Scene names.
inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kMainScene = "MainGame";

}  // namespace content
