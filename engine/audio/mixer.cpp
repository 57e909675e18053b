#include "engine/audio/internal/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace engine {

float Mixer::ClampPitch(float pitch) {
  if (std::isnan(pitch)) return 1.0f;
  return std::clamp(pitch, kMinPitch, kMaxPitch);
}

float Mixer::ClampVolume(float volume) {
  if (std::isnan(volume)) return 0.0f;
  return std::clamp(volume, 0.0f, 1.0f);
}

Mixer::Voice* Mixer::Resolve(VoiceId id) {
  if (id.slot < 0 || id.slot >= kVoices) return nullptr;
  Voice& v = voices_[static_cast<size_t>(id.slot)];
  return v.active && v.serial == id.serial ? &v : nullptr;
}

const Mixer::Voice* Mixer::Resolve(VoiceId id) const { return const_cast<Mixer*>(this)->Resolve(id); }

VoiceId Mixer::Start(const AudioClipRef& clip, float volume, float pitch, bool loop) {
  if (!clip || clip->Frames() == 0) return {};
  int slot = -1;
  for (int i = 0; i < kVoices; ++i) {
    if (!voices_[static_cast<size_t>(i)].active) {
      slot = i;
      break;
    }
  }
  if (slot < 0) {
    // Music loops for as long as its page lives; an effect that started long ago is nearly over.
    uint64_t earliest = UINT64_MAX;
    for (int i = 0; i < kVoices; ++i) {
      const Voice& v = voices_[static_cast<size_t>(i)];
      if (!v.loop && v.startOrder < earliest) {
        earliest = v.startOrder;
        slot = i;
      }
    }
    if (slot < 0) {
      Log("AUDIO", "all 32 voices are looping; \"" + clip->Name() + "\" is dropped", LogLevel::Warn);
      return {};
    }
    MoveToTail(voices_[static_cast<size_t>(slot)]);
  }
  Voice& v = voices_[static_cast<size_t>(slot)];
  const uint32_t serial = v.serial;
  v = Voice{};
  v.serial = serial;
  v.clip = clip;
  v.data = clip->Data();
  v.frames = clip->Frames();
  v.channels = clip->Channels();
  v.pitch = ClampPitch(pitch);
  v.volume = ClampVolume(volume);
  // A clip begins at its own first sample, so full gain at once clicks no more than the clip.
  v.gain = v.rampTarget = v.volume * master_;
  v.loop = loop;
  v.active = true;
  v.startOrder = nextStartOrder_++;
  return {slot, v.serial};
}

void Mixer::Stop(VoiceId id) {
  if (Voice* v = Resolve(id)) MoveToTail(*v);
}

bool Mixer::IsPlaying(VoiceId id) const { return Resolve(id) != nullptr; }

void Mixer::SetVolume(VoiceId id, float volume) {
  if (Voice* v = Resolve(id)) v->volume = ClampVolume(volume);
}

void Mixer::SetPitch(VoiceId id, float pitch) {
  if (Voice* v = Resolve(id)) v->pitch = ClampPitch(pitch);
}

void Mixer::SetLoop(VoiceId id, bool loop) {
  if (Voice* v = Resolve(id)) v->loop = loop;
}

int Mixer::PlayingVoices() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.active ? 1 : 0;
  return n;
}

void Mixer::StopAll() {
  for (Voice& v : voices_) {
    if (v.active) Free(v);
  }
  for (Voice& t : tails_) {
    if (t.active) Free(t);
  }
}

void Mixer::Free(Voice& v) {
  v.active = false;
  v.clip.reset();
  v.data = nullptr;
  ++v.serial;
}

void Mixer::Retarget(Voice& v, float target) {
  if (target == v.rampTarget) return;
  v.rampTarget = target;
  v.rampStep = (target - v.gain) / kRampFrames;
  v.rampLeft = kRampFrames;
}

void Mixer::MoveToTail(Voice& v) {
  // With every tail busy, the one nearest silence is cut.
  Voice* tail = nullptr;
  for (Voice& t : tails_) {
    if (!t.active) {
      tail = &t;
      break;
    }
    if (!tail || t.rampLeft < tail->rampLeft) tail = &t;
  }
  const uint32_t tailSerial = tail->serial;
  *tail = v;
  tail->serial = tailSerial;
  tail->loop = false;
  tail->rampTarget = -1;  // forces the retarget below even when the gain is already 0
  Retarget(*tail, 0.0f);
  Free(v);
}

namespace {
constexpr uint64_t kOne = uint64_t{1} << 32;
constexpr float kFracScale = 1.0f / 4294967296.0f;
uint64_t PitchStep(float pitch) {
  return static_cast<uint64_t>(static_cast<double>(pitch) * static_cast<double>(kOne) + 0.5);
}
}  // namespace

// Mixes output frames while both samples of the interpolation lie inside the clip, which is
// nearly always: no wrap test in the loop, only the gain ramp's well-predicted one. Returns the
// frames made; it stops early at the last frame of the clip.
template <int Channels>
size_t Mixer::MixRun(Voice& v, float* out, size_t frames) {
  const uint64_t lastFrame = static_cast<uint64_t>(v.frames - 1) << 32;
  if (v.position >= lastFrame) return 0;
  const uint64_t room = (lastFrame - v.position + v.step - 1) / v.step;
  const size_t n = static_cast<size_t>(std::min<uint64_t>(room, frames));
  const float* d = v.data;
  uint64_t pos = v.position;
  float gain = v.gain;
  for (size_t i = 0; i < n; ++i) {
    if (v.rampLeft > 0) {
      gain += v.rampStep;
      if (--v.rampLeft == 0) gain = v.rampTarget;
    }
    const auto at = static_cast<size_t>(pos >> 32);
    const float frac = static_cast<float>(static_cast<uint32_t>(pos)) * kFracScale;
    if constexpr (Channels == 2) {
      const float l0 = d[2 * at], l1 = d[2 * at + 2];
      const float r0 = d[2 * at + 1], r1 = d[2 * at + 3];
      out[2 * i] += (l0 + (l1 - l0) * frac) * gain;
      out[2 * i + 1] += (r0 + (r1 - r0) * frac) * gain;
    } else {
      const float s0 = d[at], s1 = d[at + 1];
      const float x = (s0 + (s1 - s0) * frac) * gain;
      out[2 * i] += x;
      out[2 * i + 1] += x;
    }
    pos += v.step;
  }
  v.position = pos;
  v.gain = gain;
  return n;
}

bool Mixer::MixVoice(Voice& v, float* out, size_t frames) {
  const uint64_t end = static_cast<uint64_t>(v.frames) << 32;
  const bool stereo = v.channels == 2;
  v.step = PitchStep(v.pitch);
  size_t i = 0;
  while (i < frames) {
    if (v.position >= end) {
      if (!v.loop) return true;
      v.position %= end;
      continue;
    }
    const size_t made = stereo ? MixRun<2>(v, out + 2 * i, frames - i) : MixRun<1>(v, out + 2 * i, frames - i);
    i += made;
    if (made > 0) continue;
    // The clip's last frame: it leans towards the first again when looping, towards silence
    // when not.
    if (v.rampLeft > 0) {
      v.gain += v.rampStep;
      if (--v.rampLeft == 0) v.gain = v.rampTarget;
    }
    const float frac = static_cast<float>(static_cast<uint32_t>(v.position)) * kFracScale;
    const size_t last = v.frames - 1;
    const float keep = v.loop ? 1.0f : 0.0f;
    for (int ch = 0; ch < 2; ++ch) {
      const size_t c = stereo ? static_cast<size_t>(ch) : 0;
      const size_t stride = stereo ? 2 : 1;
      const float s0 = v.data[last * stride + c];
      const float s1 = v.data[c] * keep;
      out[2 * i + static_cast<size_t>(ch)] += (s0 + (s1 - s0) * frac) * v.gain;
    }
    v.position += v.step;
    ++i;
  }
  return !v.loop && v.position >= end;
}

void Mixer::Mix(float* out, size_t frames) {
  std::memset(out, 0, frames * 2 * sizeof(float));
  for (Voice& v : voices_) {
    if (!v.active) continue;
    Retarget(v, v.volume * master_);
    if (MixVoice(v, out, frames)) Free(v);
  }
  for (Voice& t : tails_) {
    if (!t.active) continue;
    // A tail mixes only its fade; what follows it would be silence anyway.
    const size_t n = std::min(frames, static_cast<size_t>(t.rampLeft));
    const bool ended = n == 0 || MixVoice(t, out, n);
    if (ended || t.rampLeft == 0) Free(t);
  }
  for (size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
