// The reminders' schedule, its file and the due check.
#include "engine/device/notification_service.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/device/device.h"

namespace engine {
namespace {

using nlohmann::json;

std::unique_ptr<NotificationService>& Slot() {
  static std::unique_ptr<NotificationService> service;
  return service;
}

json ToJson(const ScheduledNotification& n) {
  const NotificationLook& l = n.look;
  return json{{"id", n.id},
              {"due", n.due},
              {"interval", n.interval},
              {"title", l.title},
              {"text", l.text},
              {"accent", {l.accent[0], l.accent[1], l.accent[2], l.accent[3]}},
              {"sound", l.sound},
              {"vibration", l.vibration},
              {"lights", l.lights},
              {"largeIcon", l.largeIcon},
              {"smallIcon", l.smallIcon},
              {"inexact", l.inexact}};
}

// Throws on anything that is not a schedule entry.
ScheduledNotification FromJson(const json& j) {
  ScheduledNotification n;
  n.id = j.at("id").get<int>();
  n.due = j.at("due").get<int64_t>();
  n.interval = j.at("interval").get<int64_t>();
  NotificationLook& l = n.look;
  l.title = j.at("title").get<std::string>();
  l.text = j.at("text").get<std::string>();
  const json& a = j.at("accent");
  for (int i = 0; i < 4; ++i) l.accent[i] = a.at(static_cast<size_t>(i)).get<int>();
  l.sound = j.at("sound").get<bool>();
  l.vibration = j.at("vibration").get<bool>();
  l.lights = j.at("lights").get<bool>();
  l.largeIcon = j.at("largeIcon").get<std::string>();
  l.smallIcon = j.at("smallIcon").get<std::string>();
  l.inexact = j.at("inexact").get<bool>();
  if (n.interval < 0) throw std::runtime_error("negative interval");
  return n;
}

}  // namespace

NotificationService& NotificationService::Get() {
  if (!Slot()) Slot() = std::make_unique<NotificationService>();
  return *Slot();
}

void NotificationService::Reset() { Slot().reset(); }

NotificationService::~NotificationService() { Close(); }

void NotificationService::Open(const std::string& dataDir) {
  Close();
  path_ = dataDir + "/notifications.json";
  pending_.clear();
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // nothing scheduled yet
  std::stringstream text;
  text << in.rdbuf();
  try {
    const json j = json::parse(text.str());
    std::vector<ScheduledNotification> read;
    for (const json& e : j.at("notifications")) read.push_back(FromJson(e));
    pending_ = std::move(read);
  } catch (const std::exception&) {
    Log("NOTIFY", "notifications.json does not read as a schedule; it is replaced by an empty one", LogLevel::Warn);
    dirty_ = true;
    Save();
  }
}

void NotificationService::Close() {
  if (writer_.joinable()) writer_.join();
}

int64_t NotificationService::NowSeconds() { return SecondsBetween(MakeDateTime(2000, 1, 1, 0, 0, 0), Device::Now()); }

void NotificationService::Put(ScheduledNotification n) {
  std::erase_if(pending_, [&](const ScheduledNotification& p) { return p.id == n.id; });
  pending_.push_back(std::move(n));
  dirty_ = true;
}

void NotificationService::Cancel(int id) {
  const size_t before = pending_.size();
  std::erase_if(pending_, [&](const ScheduledNotification& p) { return p.id == id; });
  if (pending_.size() != before) dirty_ = true;
}

void NotificationService::Send(int id, int64_t delaySeconds, const NotificationLook& look) {
  Put({id, NowSeconds() + std::max<int64_t>(0, delaySeconds), 0, look});
}

void NotificationService::SendRepeating(int id, int64_t firstDelaySeconds, int64_t intervalSeconds,
                                        const NotificationLook& look) {
  Put({id, NowSeconds() + std::max<int64_t>(0, firstDelaySeconds), std::max<int64_t>(1, intervalSeconds), look});
}

void NotificationService::Tick() {
  if (!pending_.empty()) {
    const int64_t now = NowSeconds();
    for (ScheduledNotification& n : pending_) {
      if (n.due > now) continue;
      Log("NOTIFY", n.look.title + ": " + n.look.text);
      ++shown_;
      dirty_ = true;
      if (n.interval > 0) {
        while (n.due <= now) n.due += n.interval;  // one line however many were missed
      } else {
        n.id = -1;
      }
    }
    std::erase_if(pending_, [](const ScheduledNotification& n) { return n.id == -1 && n.interval == 0; });
  }
  if (dirty_) Save();
}

void NotificationService::Save() {
  if (path_.empty()) {
    dirty_ = false;
    return;
  }
  if (writing_.load()) return;             // one write at a time; the next tick tries again
  if (writer_.joinable()) writer_.join();  // finished: does not wait
  dirty_ = false;
  writing_ = true;
  json list = json::array();
  for (const ScheduledNotification& n : pending_) list.push_back(ToJson(n));
  std::string text = json{{"notifications", list}}.dump(1);
  writer_ = std::thread([this, path = path_, text = std::move(text)] {
    const std::string part = path + ".part";
    bool ok = false;
    {
      std::ofstream out(part, std::ios::binary | std::ios::trunc);
      out << text << "\n";
      ok = static_cast<bool>(out.flush());
    }
    if (!ok || std::rename(part.c_str(), path.c_str()) != 0) std::remove(part.c_str());
    writing_ = false;
  });
}

}  // namespace engine
