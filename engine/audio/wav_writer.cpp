#include "engine/audio/internal/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

// Low byte first: a sample of -2 arrives as 0xFFFE and is stored as FE FF.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

int16_t FloatToPcm16(float sample) {
  // NaN would pass through clamp unchanged and has no integer value, so it becomes silence first.
  const float s = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
  // -1 gives -32767, so the range is symmetric and -32768 never occurs.
  return static_cast<int16_t>(std::lround(s * 32767.0f));
}

bool WriteWav16(const std::string& path, const int16_t* interleaved, size_t frames, int channels, int sampleRate) {
  const auto ch = static_cast<uint32_t>(channels);
  const auto rate = static_cast<uint32_t>(sampleRate);
  const auto dataBytes = static_cast<uint32_t>(frames * ch * 2);
  std::vector<uint8_t> header;
  header.reserve(44);
  PutTag(header, "RIFF");
  Put32(header, 36 + dataBytes);
  PutTag(header, "WAVE");
  PutTag(header, "fmt ");
  Put32(header, 16);  // fmt chunk size
  Put16(header, 1);   // PCM
  Put16(header, ch);
  Put32(header, rate);
  Put32(header, rate * ch * 2);  // bytes per second
  Put16(header, ch * 2);         // bytes per frame
  Put16(header, 16);             // bits per sample
  PutTag(header, "data");
  Put32(header, dataBytes);

  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    Log("AUDIO", "cannot write \"" + path + "\"", LogLevel::Error);
    return false;
  }
  bool ok = std::fwrite(header.data(), 1, header.size(), f) == header.size();
  // Little-endian on every machine we build for; written byte by byte it would be no different.
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(dataBytes));
  for (size_t i = 0; i < frames * ch; ++i) Put16(bytes, static_cast<uint16_t>(interleaved[i]));
  ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) Log("AUDIO", "writing \"" + path + "\" failed", LogLevel::Error);
  return ok;
}

bool WriteWav16(const std::string& path, const float* interleaved, size_t frames, int channels, int sampleRate) {
  std::vector<int16_t> pcm(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = FloatToPcm16(interleaved[i]);
  return WriteWav16(path, pcm.data(), frames, channels, sampleRate);
}

WavCapture::WavCapture(std::string path) : path_(std::move(path)) {
  samples_.reserve(48000 * 2 * 60);  // a minute before the first growth
}

void WavCapture::Append(const float* interleaved, size_t frames) {
  for (size_t i = 0; i < frames * 2; ++i) samples_.push_back(FloatToPcm16(interleaved[i]));
}

bool WavCapture::Write() const { return WriteWav16(path_, samples_.data(), Frames(), 2, 48000); }

}  // namespace engine
