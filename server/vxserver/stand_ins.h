// The pages and pictures the server hosts for the game besides its score lists: the store link,
// the share icon, the privacy page and a reverse-geocoding stand-in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vxserver/reply.h"

namespace vxserver {

// `index` is the query's value, or null when absent or given twice.
Reply StoreLink(const std::string* index, const std::string& storeUrl);
Reply ShareIcon();
Reply PrivacyPage();
// The test server's ways of answering a geocoding request wrongly (the faults file).
enum class GeocodeFault : uint8_t { kNone, kZeroResults, kDenied, kCountryFifth, kNoShortName, kMalformed };
struct GeocodeShape {
  GeocodeFault fault = GeocodeFault::kNone;
  std::string country;  // non-empty: every answer names this country
};

Reply Geocode(const std::string* latlng, const GeocodeShape& shape = {});

}  // namespace vxserver
