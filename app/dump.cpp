// Dump writing.
#include "app/dump.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/ads/ad_service.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/input/input_script.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "game/core/modules.h"
#include "game/core/ui_roots.h"
#include "game/runner/hero_controller.h"
#include "game/track/terrain_controller.h"

namespace app {
namespace {

// Reference px of the canvas, rounded to a hundredth: the same figures a script's lines use.
double Px(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

nlohmann::ordered_json UiJson() {
  nlohmann::ordered_json pages = nlohmann::ordered_json::array();
  nlohmann::ordered_json dialogs = nlohmann::ordered_json::array();
  for (const UiRoot& root : UiRoots()) {
    const engine::Object* o = root.find().Get();
    if (!o || !o->ActiveInHierarchy()) continue;
    (root.kind == UiRootKind::page ? pages : dialogs).push_back(root.name);
  }
  std::vector<engine::ShownElement> elements;
  engine::Ui::ShownInteractables(elements);
  const int w = engine::Device::ScreenWidth(), h = engine::Device::ScreenHeight();
  nlohmann::ordered_json shown = nlohmann::ordered_json::array();
  for (const engine::ShownElement& e : elements) {
    const engine::ReferenceRect r = engine::ScreenRectToReference(e.screen, w, h);
    shown.push_back({{"name", e.object->Name()},
                     {"text", e.text},
                     {"rect", {Px(r.x), Px(r.y), Px(r.w), Px(r.h)}},
                     {"enabled", e.enabled}});
  }
  return {{"pages", std::move(pages)}, {"dialogs", std::move(dialogs)}, {"shown", std::move(shown)}};
}

}  // namespace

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
  root["ui"] = UiJson();
  // The track generator on the main camera: the scene laid now, whether it is a bonus road, which
  // way the track runs (-1 while a bonus road is flown backwards) and the codes on show.
  root["track"] = nullptr;
  if (const engine::Object* camera = engine::MainCamera().Get()) {
    if (const auto* track = camera->GetComponentPtr<TerrainController>()) {
      const auto& bonus = track->listIndexScenesBonus;
      root["track"] = {{"scene", track->indexScenesNow},
                       {"bonus", std::find(bonus.begin(), bonus.end(), track->indexScenesNow) != bonus.end()},
                       {"runFront", track->runFront},
                       {"codes", track->GetListCodeTerrainNow()}};
    }
  }
  // The ad on the screen ("interstitial", "video" or null) and how many have been shown.
  const engine::AdService& ads = engine::AdService::Get();
  nlohmann::ordered_json showing = nullptr;
  if (const engine::Ad* ad = ads.Showing())
    showing = ad->Kind() == engine::AdKind::Interstitial ? "interstitial" : "video";
  root["ads"] = {{"showing", std::move(showing)}, {"shown", ads.ShowCount()}};
  return root.dump(2) + "\n";
}

// Writes beside the target under a ".tmp" name, then renames it over the old dump, so a failed
// write leaves the earlier dump in place.
bool WriteDump(const std::string& path) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      engine::Log("APP", "cannot write the dump " + path, engine::LogLevel::Error);
      return false;
    }
    out << DumpJson();
    // A full disk may show only when the buffered text goes out, so the flush is checked before
    // the rename. Leaving the block then closes the file.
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
  // Repeated adding of the interval leaves tails such as 0.30000000000000004; rounding to
  // milliseconds makes that "0.3" in the name.
  double rounded = std::round(seconds * 1000.0) / 1000.0;
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, rounded);
  std::string t(buf, ec == std::errc() ? end : buf);
  // Whole seconds come out of to_chars without a point, so 5 becomes "5.0".
  if (t.find('.') == std::string::npos) t += ".0";
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder, not to an extension: "runs.v1/out" at 5 s
  // gives "runs.v1/out.5.0".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "." + t;
  return path.substr(0, dot) + "." + t + path.substr(dot);
}

}  // namespace app
