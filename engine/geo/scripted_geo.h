// The geocoding double tests install: each call's reply scripted in advance (a body, or a
// transport failure), in order; a call nobody scripted gets the built-in reply. Records the
// positions it was asked about. Replies come in the next web poll, as a real one at its fastest.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/geo/geo_service.h"

namespace engine {

class ScriptedGeo : public GeoService {
 public:
  struct Script {
    std::string body;
    std::string error;  // "" = the body is the reply
  };

  ScriptedGeo& Reply(std::string body) {
    scripts_.push_back({std::move(body), {}});
    return *this;
  }
  ScriptedGeo& Fail(std::string error) {
    scripts_.push_back({{}, std::move(error)});
    return *this;
  }

  WebRequestRef ReverseGeocode(double latitude, double longitude) override {
    calls_.push_back({latitude, longitude});
    if (scripts_.empty()) return WebRequest::Answered("geocode:scripted", BuiltInReply(latitude, longitude));
    Script s = std::move(scripts_.front());
    scripts_.pop_front();
    return WebRequest::Answered("geocode:scripted", std::move(s.body), std::move(s.error));
  }

  const std::vector<std::pair<double, double>>& Calls() const { return calls_; }

 private:
  std::deque<Script> scripts_;
  std::vector<std::pair<double, double>> calls_;
};

}  // namespace engine
