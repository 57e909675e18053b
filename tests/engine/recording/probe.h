// What ffprobe (Debian's ffmpeg package) reads in a clip, for the recording tests: the streams'
// codecs, sizes, rates and frame counts, the length and the file's tags; and whether ffmpeg
// decodes the whole file without a complaint.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace vxtest {

inline std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

inline bool HaveFfprobe() { return std::system("ffprobe -version >/dev/null 2>&1") == 0; }

struct Probe {
  std::map<std::string, std::string> video, audio, format;  // key=value as ffprobe prints them
  double Seconds() const { return format.count("duration") ? std::atof(format.at("duration").c_str()) : -1; }
};

inline Probe ProbeClip(const std::string& path) {
  Probe p;
  const std::string out = RunCommand(
      "ffprobe -v error -count_frames -show_entries "
      "stream=codec_type,codec_name,width,height,r_frame_rate,nb_read_frames,sample_rate,channels:"
      "format=duration:format_tags -of default=nw=1 '" +
      path + "' 2>/dev/null");
  std::istringstream lines(out);
  std::string line;
  std::map<std::string, std::string>* into = &p.format;
  std::map<std::string, std::string> pending;
  while (std::getline(lines, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "codec_name") {
      pending.clear();
      pending[key] = value;
      continue;
    }
    if (key == "codec_type") {
      into = value == "video" ? &p.video : value == "audio" ? &p.audio : &p.format;
      for (auto& [k, v] : pending) (*into)[k] = v;
      pending.clear();
      continue;
    }
    if (key == "duration" || key.rfind("TAG:", 0) == 0) into = &p.format;
    (*into)[key] = value;
  }
  return p;
}

// ffmpeg's own complaints while decoding every frame (empty: the file plays through).
inline std::string DecodeErrors(const std::string& path) {
  return RunCommand("ffmpeg -v error -i '" + path + "' -f null - 2>&1");
}

}  // namespace vxtest
