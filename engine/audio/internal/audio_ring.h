// AudioRing: a lock-free single-producer, single-consumer ring of interleaved stereo float
// frames between the main thread's mix (the producer) and a device callback (the consumer).
// Owns its storage, sized once at construction; it never allocates, locks or waits afterwards,
// so the callback thread can never stall the frame or be stalled by it. It knows no device and
// no pacing policy (RingAudioDevice keeps the level).
// Lifetime: owned by the device that reads it; both sides must be done before it is destroyed.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {

class AudioRing {
 public:
  explicit AudioRing(size_t capacityFrames) : capacity_(capacityFrames), data_(capacityFrames * 2, 0.0f) {}
  AudioRing(const AudioRing&) = delete;
  AudioRing& operator=(const AudioRing&) = delete;

  size_t Capacity() const { return capacity_; }
  // Frames waiting to be read. Exact from either side for its own end; the other end may move.
  size_t Buffered() const {
    return static_cast<size_t>(written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire));
  }

  // Producer only. Copies as many frames as fit; returns how many (the rest are not taken).
  size_t Write(const float* interleaved, size_t frames) {
    const uint64_t w = written_.load(std::memory_order_relaxed);
    const uint64_t r = read_.load(std::memory_order_acquire);
    const size_t n = std::min(frames, capacity_ - static_cast<size_t>(w - r));
    Copy(interleaved, n, static_cast<size_t>(w % capacity_), /*into=*/true, nullptr);
    written_.store(w + n, std::memory_order_release);
    return n;
  }
  // Producer only: frames of silence (priming the lead).
  size_t WriteSilence(size_t frames) {
    const uint64_t w = written_.load(std::memory_order_relaxed);
    const uint64_t r = read_.load(std::memory_order_acquire);
    const size_t n = std::min(frames, capacity_ - static_cast<size_t>(w - r));
    Copy(nullptr, n, static_cast<size_t>(w % capacity_), /*into=*/true, nullptr);
    written_.store(w + n, std::memory_order_release);
    return n;
  }

  // Consumer only. Fills `frames` frames: what is buffered, then silence. Returns the frames
  // that came from the ring (fewer than asked = an underrun).
  size_t Read(float* interleaved, size_t frames) {
    const uint64_t r = read_.load(std::memory_order_relaxed);
    const uint64_t w = written_.load(std::memory_order_acquire);
    const size_t n = std::min(frames, static_cast<size_t>(w - r));
    Copy(nullptr, n, static_cast<size_t>(r % capacity_), /*into=*/false, interleaved);
    read_.store(r + n, std::memory_order_release);
    if (n < frames) std::memset(interleaved + 2 * n, 0, (frames - n) * 2 * sizeof(float));
    return n;
  }

 private:
  // Copies n frames between the ring (from frame index `at`, wrapping) and a linear buffer:
  // into the ring from `src` (null = silence), or out of it into `dst`.
  void Copy(const float* src, size_t n, size_t at, bool into, float* dst) {
    const size_t first = std::min(n, capacity_ - at);
    const size_t parts[2][2] = {{at, first}, {0, n - first}};
    size_t done = 0;
    for (const auto& part : parts) {
      float* ring = data_.data() + 2 * part[0];
      const size_t bytes = part[1] * 2 * sizeof(float);
      if (bytes == 0) continue;
      if (into) {
        if (src) {
          std::memcpy(ring, src + 2 * done, bytes);
        } else {
          std::memset(ring, 0, bytes);
        }
      } else {
        std::memcpy(dst + 2 * done, ring, bytes);
      }
      done += part[1];
    }
  }

  const size_t capacity_;
  std::vector<float> data_;
  // Running totals, never wrapped (64 bits outlast any session); indices are totals % capacity.
  alignas(64) std::atomic<uint64_t> written_{0};
  alignas(64) std::atomic<uint64_t> read_{0};
};

}  // namespace engine
