// The recording's screen reads: a copy into a target, a pixel-pack read a frame later, a map
// once it has landed; each step after the fence of the one before.
#include "engine/render/gl/gl_frame_grabber.h"

#include <GLES3/gl3.h>

#include <cstring>

namespace engine {

GlFrameGrabber::~GlFrameGrabber() { Drop(); }

bool GlFrameGrabber::Passed(const Read& r) const {
  if (!r.fence) return false;
  const GLenum state = glClientWaitSync(static_cast<GLsync>(r.fence), 0, 0);
  return state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED;
}

void GlFrameGrabber::FrameDrawn() {
  if (drawn_) glDeleteSync(static_cast<GLsync>(drawn_));
  drawn_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

bool GlFrameGrabber::DrawnFinished() const {
  if (!drawn_) return false;
  const GLenum state = glClientWaitSync(static_cast<GLsync>(drawn_), 0, 0);
  return state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED;
}

GlFrameGrabber::Read* GlFrameGrabber::Take(int width, int height) {
  if (count_ == kReads || width <= 0 || height <= 0) return nullptr;
  Read& r = reads_[static_cast<size_t>((first_ + count_) % kReads)];
  if (r.width != width || r.height != height) {
    if (r.framebuffer == 0) glGenFramebuffers(1, &r.framebuffer);
    if (r.colour == 0) glGenRenderbuffers(1, &r.colour);
    if (r.buffer == 0) glGenBuffers(1, &r.buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, r.colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, r.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, r.colour);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, r.buffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(static_cast<size_t>(width) * height * 4), nullptr,
                 GL_STREAM_READ);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    r.width = width;
    r.height = height;
  }
  return &r;
}

bool GlFrameGrabber::RequestScreen(int width, int height, int64_t tag) {
  Read* r = Take(width, height);
  if (!r) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, r->buffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  r->fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (glGetError() != GL_NO_ERROR || !r->fence) {
    if (r->fence) glDeleteSync(static_cast<GLsync>(r->fence));
    r->fence = nullptr;
    return false;
  }
  r->stage = Stage::Reading;
  r->bottomUp = true;
  r->tag = tag;
  ++count_;
  return true;
}

bool GlFrameGrabber::Request(int screenW, int screenH, int outW, int outH, int64_t tag) {
  if (screenW <= 0 || screenH <= 0) return false;
  Read* slot = Take(outW, outH);
  if (!slot) return false;
  Read& r = *slot;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, r.framebuffer);
  // Turned upside down on the way: rows come out top first, as the encoder takes them, and a
  // mirrored blit is always drawn, never done as a plain copy (which a software rasteriser makes
  // on the CPU after waiting for the whole frame).
  const bool scaled = outW != screenW || outH != screenH;
  glBlitFramebuffer(0, 0, screenW, screenH, 0, outH, outW, 0, GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  r.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (glGetError() != GL_NO_ERROR || !r.fence) {
    if (r.fence) glDeleteSync(static_cast<GLsync>(r.fence));
    r.fence = nullptr;
    return false;
  }
  r.stage = Stage::Copied;
  r.bottomUp = false;
  r.tag = tag;
  ++count_;
  return true;
}

bool GlFrameGrabber::OldestDone() {
  for (int i = 0; i < count_; ++i) {
    Read& r = reads_[static_cast<size_t>((first_ + i) % kReads)];
    if (r.stage != Stage::Copied || !Passed(r)) continue;
    // The copy is drawn: reading it now waits for nothing.
    glDeleteSync(static_cast<GLsync>(r.fence));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.framebuffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, r.buffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    r.fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    r.stage = Stage::Reading;
  }
  if (count_ == 0) return false;
  const Read& oldest = reads_[static_cast<size_t>(first_)];
  return oldest.stage == Stage::Reading && Passed(oldest);
}

int64_t GlFrameGrabber::Collect(uint8_t* out) {
  if (count_ == 0) return -1;
  Read& r = reads_[static_cast<size_t>(first_)];
  if (r.stage != Stage::Reading || !Passed(r)) return -1;
  glDeleteSync(static_cast<GLsync>(r.fence));
  r.fence = nullptr;
  r.stage = Stage::Free;
  first_ = (first_ + 1) % kReads;
  --count_;
  const size_t bytes = static_cast<size_t>(r.width) * r.height * 4;
  glBindBuffer(GL_PIXEL_PACK_BUFFER, r.buffer);
  const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_READ_BIT);
  const bool ok = mapped != nullptr;
  if (ok && out && !r.bottomUp) std::memcpy(out, mapped, bytes);
  if (ok && out && r.bottomUp) {
    const size_t row = static_cast<size_t>(r.width) * 4;
    const auto* from = static_cast<const uint8_t*>(mapped);
    for (int y = 0; y < r.height; ++y) {
      std::memcpy(out + static_cast<size_t>(y) * row, from + static_cast<size_t>(r.height - 1 - y) * row, row);
    }
  }
  if (mapped) glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  return ok ? r.tag : -1;
}

void GlFrameGrabber::Drop(bool contextLost) {
  for (Read& r : reads_) {
    if (!contextLost) {
      if (r.fence) glDeleteSync(static_cast<GLsync>(r.fence));
      if (r.buffer) glDeleteBuffers(1, &r.buffer);
      if (r.framebuffer) glDeleteFramebuffers(1, &r.framebuffer);
      if (r.colour) glDeleteRenderbuffers(1, &r.colour);
    }
    r = Read{};
  }
  if (drawn_ && !contextLost) glDeleteSync(static_cast<GLsync>(drawn_));
  drawn_ = nullptr;
  first_ = count_ = 0;
}

}  // namespace engine
