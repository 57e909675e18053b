// Pixel-pack reads of the screen for the recording, collected once their fences pass.
#include "engine/render/gl/gl_frame_grabber.h"

#include <GLES3/gl3.h>

#include <cstring>

namespace engine {

GlFrameGrabber::~GlFrameGrabber() { Drop(); }

bool GlFrameGrabber::Request(int screenW, int screenH, int outW, int outH, int64_t tag) {
  if (count_ == kBuffers || screenW <= 0 || screenH <= 0 || outW <= 0 || outH <= 0) return false;
  Read& r = reads_[static_cast<size_t>((first_ + count_) % kBuffers)];
  const size_t bytes = static_cast<size_t>(outW) * outH * 4;
  if (r.buffer == 0) glGenBuffers(1, &r.buffer);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, r.buffer);
  if (r.width != outW || r.height != outH) {
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
    r.width = outW;
    r.height = outH;
  }
  GLuint readFrom = 0;
  if (outW != screenW || outH != screenH) {
    // The GPU scales: the read is the clip's size, not the screen's.
    if (targetW_ != outW || targetH_ != outH) {
      if (framebuffer_ == 0) glGenFramebuffers(1, &framebuffer_);
      if (colour_ == 0) glGenRenderbuffers(1, &colour_);
      glBindRenderbuffer(GL_RENDERBUFFER, colour_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, outW, outH);
      glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
      targetW_ = outW;
      targetH_ = outH;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(0, 0, screenW, screenH, 0, 0, outW, outH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    readFrom = framebuffer_;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFrom);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, outW, outH, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  r.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  r.tag = tag;
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (glGetError() != GL_NO_ERROR || !r.fence) {
    if (r.fence) glDeleteSync(static_cast<GLsync>(r.fence));
    r.fence = nullptr;
    return false;
  }
  ++count_;
  return true;
}

bool GlFrameGrabber::OldestDone() {
  if (count_ == 0) return false;
  const GLenum state = glClientWaitSync(static_cast<GLsync>(reads_[static_cast<size_t>(first_)].fence), 0, 0);
  return state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED;
}

int64_t GlFrameGrabber::Collect(uint8_t* out) {
  if (!OldestDone()) return -1;
  Read& r = reads_[static_cast<size_t>(first_)];
  glDeleteSync(static_cast<GLsync>(r.fence));
  r.fence = nullptr;
  first_ = (first_ + 1) % kBuffers;
  --count_;
  const size_t bytes = static_cast<size_t>(r.width) * r.height * 4;
  glBindBuffer(GL_PIXEL_PACK_BUFFER, r.buffer);
  const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_READ_BIT);
  const bool ok = mapped != nullptr;
  if (ok && out) std::memcpy(out, mapped, bytes);
  if (mapped) glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  return ok ? r.tag : -1;
}

void GlFrameGrabber::Drop(bool contextLost) {
  for (Read& r : reads_) {
    if (!contextLost) {
      if (r.fence) glDeleteSync(static_cast<GLsync>(r.fence));
      if (r.buffer) glDeleteBuffers(1, &r.buffer);
    }
    r = Read{};
  }
  if (!contextLost) {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
  }
  framebuffer_ = colour_ = 0;
  targetW_ = targetH_ = 0;
  first_ = count_ = 0;
}

}  // namespace engine
