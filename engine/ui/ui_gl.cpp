// The UI overlay in OpenGL ES 3.
#include "engine/ui/internal/ui_gl.h"

#include <GLES3/gl3.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/internal/gl_program.h"
#include "engine/ui/internal/text_layout.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* const kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = texture(uTexture, vUv) * vColor; }
)";

class UiGl {
 public:
  explicit UiGl(GlRenderer& r) : renderer_(r) {}
  ~UiGl() { Delete(); }

  void Draw(int width, int height) {
    const UiDrawList& list = Ui::BuildDrawList();
    if (list.vertices.empty()) return;
    if (epoch_ != renderer_.ContextEpoch()) {
      // A new context: the old names died with the old one.
      program_ = vao_ = buffer_ = 0;
      capacity_ = 0;
      epoch_ = renderer_.ContextEpoch();
    }
    if (!program_ && !Make()) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screenLoc_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(textureLoc_, 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const size_t bytes = list.vertices.size() * sizeof(UiVertex);
    if (bytes > capacity_) {
      // Grows by doubling, so a steady UI stops reallocating the buffer after a few frames.
      capacity_ = std::max(bytes, capacity_ * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.vertices.data());
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& b : list.batches) {
      if (b.count == 0) continue;
      const Texture* t = b.texture ? b.texture : text::Atlas().get();
      glBindTexture(GL_TEXTURE_2D, renderer_.TextureName(t));
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
      renderer_.CountOverlayDraw(b.count / 3);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
  }

 private:
  bool Make() {
    std::string error;
    program_ = gl::BuildProgram(kVertex, kFragment, &error);
    if (!program_) {
      Log("UI", "the UI " + error + "; nothing of the UI will draw", LogLevel::Error);
      return false;
    }
    screenLoc_ = glGetUniformLocation(program_, "uScreen");
    textureLoc_ = glGetUniformLocation(program_, "uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    return true;
  }
  // Runs inside the renderer's destruction, with the context still current: it must not ask
  // the renderer anything.
  void Delete() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
    // The atlas outlives renderers (tests make several, a phone may make a new one): its GL
    // name belongs to this one, so it goes now and the next renderer uploads the atlas afresh.
    engine::detail::GpuSlot& atlas = text::Atlas()->Gpu();
    if (atlas.epoch != 0 && atlas.ids[0] != 0) glDeleteTextures(1, &atlas.ids[0]);
    atlas = {};
  }

  GlRenderer& renderer_;
  GLuint program_ = 0, vao_ = 0, buffer_ = 0;
  GLint screenLoc_ = -1, textureLoc_ = -1;
  size_t capacity_ = 0;
  uint32_t epoch_ = 0;
};

}  // namespace

void InstallUiOverlay(GlRenderer& renderer) {
  auto gl = std::make_shared<UiGl>(renderer);
  renderer.SetOverlay([gl](int w, int h) { gl->Draw(w, h); });
}

}  // namespace engine
