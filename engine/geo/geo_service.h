// Reverse geocoding: a position in, the service's XML reply out, as a web request (web.h) the
// caller awaits and reads like any other. One service per process. The desktop one asks a
// configured host (the geocoding service's endpoint, or the game server's stand-in for it) with
// a GET of "/maps/api/geocode/xml?latlng=LAT,LNG&sensor=true" (and "&key=" when one is
// configured); with no host it answers itself from a small table of country boxes, with a reply
// of the same shape: "status" OK and a "result" whose "address_component" of "type" country
// has the two-letter "short_name", or "ZERO_RESULTS" outside every box. Tests install the
// scripted double (scripted_geo.h).
// The coordinates are rounded to 2 decimals (about a kilometre: plenty for a country, and no
// more of the player's whereabouts than that leaves the device), written in the C locale's form
// whatever the process's locale, and never logged; nor is the key.
// Lifetime: process-wide, main thread only; Reset() goes back to a desktop service with no host.
#pragma once

#include <memory>
#include <string>

#include "engine/net/web.h"

namespace engine {

class GeoService {
 public:
  static constexpr const char* kPath = "/maps/api/geocode/xml";

  virtual ~GeoService();

  // The process's service; the desktop one when none was installed.
  static GeoService& Get();
  // Replaces the service (a test's double).
  static void Install(std::unique_ptr<GeoService> service);
  static void Reset();

  // host: "http://name[:port]" or "https://...", no trailing "/"; "" = the built-in reply.
  void Configure(std::string host, std::string key);
  const std::string& Host() const { return host_; }

  // Degrees in; done in a later web poll. A position out of range or not finite is answered
  // in the process with "INVALID_REQUEST", never sent.
  virtual WebRequestRef ReverseGeocode(double latitude, double longitude);

  // Degrees rounded to 2 decimals in the C locale's form: "21.03", "-0.5", "105"; never an
  // exponent, never "-0".
  static std::string FormatDegrees(double degrees);
  // The built-in reply for a position (the desktop's answer without a host).
  static std::string BuiltInReply(double latitude, double longitude);

 private:
  std::string host_;
  std::string key_;
};

}  // namespace engine
