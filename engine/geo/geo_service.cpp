// The desktop geocoding service: the configured host, or the built-in table of country boxes.
#include "engine/geo/geo_service.h"

#include <charconv>
#include <cmath>

#include "engine/core/log.h"
#include "engine/net/internal/web_text.h"

namespace engine {
namespace {

struct CountryBox {
  const char* code;
  const char* name;
  double south, west, north, east;
};
// clang-format off
// First match wins, so a country whose box lies inside a neighbour's comes first.
const CountryBox kCountries[] = {
    {"VN", "Vietnam",        8.2,   102.1,  23.4,  109.5},
    {"KR", "South Korea",    33.1,  124.6,  38.7,  131.0},
    {"JP", "Japan",          24.0,  122.9,  45.6,  145.9},
    {"GB", "United Kingdom", 49.9,  -8.7,   60.9,  1.8},
    {"FR", "France",         41.3,  -5.2,   51.1,  9.6},
    {"DE", "Germany",        47.3,  5.9,    55.1,  15.0},
    {"SA", "Saudi Arabia",   16.3,  34.5,   32.2,  55.7},
    {"EG", "Egypt",          22.0,  24.7,   31.7,  36.9},
    {"IN", "India",          6.7,   68.1,   35.5,  97.4},
    {"CN", "China",          18.1,  73.5,   53.6,  134.8},
    {"BR", "Brazil",         -33.8, -74.0,  5.3,   -34.8},
    {"US", "United States",  24.5,  -124.8, 49.4,  -66.9},
    {"AU", "Australia",      -43.7, 113.3,  -10.7, 153.6},
};
// clang-format on

std::unique_ptr<GeoService>& Slot() {
  static std::unique_ptr<GeoService> service;
  return service;
}

bool InRange(double latitude, double longitude) {
  return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90 &&
         std::fabs(longitude) <= 180;
}

std::string Reply(const std::string& status, const std::string& result) {
  return "<GeocodeResponse>\n  <status>" + status + "</status>\n" + result + "</GeocodeResponse>\n";
}

}  // namespace

GeoService::~GeoService() = default;

GeoService& GeoService::Get() {
  if (!Slot()) Slot() = std::make_unique<GeoService>();
  return *Slot();
}

void GeoService::Install(std::unique_ptr<GeoService> service) { Slot() = std::move(service); }

void GeoService::Reset() { Slot().reset(); }

void GeoService::Configure(std::string host, std::string key) {
  host_ = std::move(host);
  key_ = std::move(key);
}

std::string GeoService::FormatDegrees(double degrees) {
  if (!std::isfinite(degrees)) return "0";
  char buffer[32];
  // to_chars never looks at the locale: the point stays a point under a decimal-comma locale.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, degrees, std::chars_format::fixed, 2);
  if (ec != std::errc()) return "0";
  std::string text(buffer, end);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text == "-0" || text.empty()) text = "0";
  return text;
}

std::string GeoService::BuiltInReply(double latitude, double longitude) {
  if (!InRange(latitude, longitude)) return Reply("INVALID_REQUEST", "");
  for (const CountryBox& c : kCountries) {
    if (latitude < c.south || latitude > c.north || longitude < c.west || longitude > c.east) continue;
    const std::string name = c.name;
    return Reply("OK", "  <result>\n    <type>country</type>\n    <formatted_address>" + name +
                           "</formatted_address>\n    <address_component><long_name>" + name +
                           "</long_name><short_name>" + c.code +
                           "</short_name><type>country</type><type>political</type></address_component>\n"
                           "  </result>\n");
  }
  return Reply("ZERO_RESULTS", "");
}

WebRequestRef GeoService::ReverseGeocode(double latitude, double longitude) {
  if (!InRange(latitude, longitude)) {
    Log("GEO", "a position out of range is not looked up", LogLevel::Warn);
    return WebRequest::Answered("geocode:built-in", Reply("INVALID_REQUEST", ""));
  }
  if (host_.empty()) {
    Log("GEO", "no geocoding host: the built-in table answers");
    return WebRequest::Answered("geocode:built-in", BuiltInReply(latitude, longitude));
  }
  std::string url =
      host_ + kPath + "?latlng=" + FormatDegrees(latitude) + "," + FormatDegrees(longitude) + "&sensor=true";
  if (!key_.empty()) {
    url += "&key=";
    net_detail::AppendFormEscaped(key_, url);
  }
  Log("GEO", "reverse geocoding through " + net_detail::HostAndPath(host_ + kPath));
  return WebRequest::Get(url);
}

}  // namespace engine
