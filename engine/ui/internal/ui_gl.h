// Draws the UI's draw list (ui.h) through the GL renderer's overlay: one dynamic vertex buffer,
// one draw call per run of quads sharing a texture (the glyph atlas serves text and plain
// colours, so a canvas without sprites is one call).
// Owns its program, vertex array and buffer; borrows the renderer for texture names. Installed
// on a renderer, it lives inside the renderer's overlay and goes with it while the context is
// still current; a lost context is noticed through the renderer's epoch and everything is made
// again.
#pragma once

namespace engine {

class GlRenderer;

// Sets the renderer's overlay to draw every canvas.
void InstallUiOverlay(GlRenderer& renderer);

}  // namespace engine
