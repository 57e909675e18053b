// Dump writing.
#include "app/dump.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "game/core/modules.h"
#include "game/runner/hero_controller.h"

namespace app {

std::string DumpJson() {
  nlohmann::ordered_json root;
  nlohmann::ordered_json modules = nlohmann::ordered_json::object();
  Modules::WriteValueFields(modules);
  root["modules"] = std::move(modules);
  // The playing hero (the one the record names), or null in a menu without one.
  root["hero"] = nullptr;
  if (const engine::Object* hero = Modules::mainCharacter.Get()) {
    if (const auto* controller = hero->GetComponentPtr<HeroController>()) {
      nlohmann::ordered_json fields = nlohmann::ordered_json::object();
      controller->WriteValueFields(fields);
      root["hero"] = std::move(fields);
    }
  }
  root["engine"] = {{"timeScale", engine::Time::TimeScale()},
                    {"frameCount", engine::Time::FrameCount()},
                    {"time", engine::Time::TimeSinceStart()}};
  return root.dump(2) + "\n";
}

bool WriteDump(const std::string& path) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      engine::Log("APP", "cannot write the dump " + path, engine::LogLevel::Error);
      return false;
    }
    out << DumpJson();
    if (!out.flush()) {
      engine::Log("APP", "cannot write the dump " + path, engine::LogLevel::Error);
      return false;
    }
  }
  // Replace in one step, so a reader never sees half a dump.
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    engine::Log("APP", "cannot write the dump " + path, engine::LogLevel::Error);
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

std::string PeriodicDumpName(const std::string& path, double seconds) {
  char buf[64];
  double rounded = std::round(seconds * 1000.0) / 1000.0;
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, rounded);
  std::string t(buf, ec == std::errc() ? end : buf);
  if (t.find('.') == std::string::npos) t += ".0";
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "." + t;
  return path.substr(0, dot) + "." + t + path.substr(dot);
}

}  // namespace app
