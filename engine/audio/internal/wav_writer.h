// WAV files of what the mixer made: 16-bit PCM, little-endian, canonical 44-byte header.
// WavCapture keeps a run's mix in memory as 16-bit frames and writes it once, at exit
// (`--audio-out`), so the frame loop never waits on a file. WriteWav16 writes any float buffer.
// Owns only its samples; knows nothing of voices or devices.
// Lifetime: Audio owns one capture from SetCaptureFile() to Shutdown().
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Float samples are clipped to ±1 and rounded to 16 bits. False (and one AUDIO: line) if the
// file cannot be written.
bool WriteWav16(const std::string& path, const float* interleaved, size_t frames, int channels = 2,
                int sampleRate = 48000);
bool WriteWav16(const std::string& path, const int16_t* interleaved, size_t frames, int channels = 2,
                int sampleRate = 48000);

int16_t FloatToPcm16(float sample);

class WavCapture {
 public:
  explicit WavCapture(std::string path);
  const std::string& Path() const { return path_; }
  // Appends stereo frames. Storage grows by doubling, so appends rarely allocate: a capture run
  // is a test harness's, not a player's.
  void Append(const float* interleaved, size_t frames);
  size_t Frames() const { return samples_.size() / 2; }
  bool Write() const;

 private:
  std::string path_;
  std::vector<int16_t> samples_;
};

}  // namespace engine
