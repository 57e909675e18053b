// Stand-ins. The store link has one fixed target per index and nothing of the query reaches the
// reply, so it cannot be turned into an open redirect. Coordinates are never logged.
#include "vxserver/stand_ins.h"

#include <cstdlib>
#include <optional>

namespace vxserver {

namespace {

// clang-format off
const unsigned char kIconPng[] = {0x89,0x50,0x4e,0x47,0x0d,0x0a,0x1a,0x0a,0x00,0x00,0x00,0x0d,0x49,0x48,0x44,0x52,0x00,0x00,0x00,0x20,0x00,0x00,0x00,0x20,0x08,0x02,0x00,0x00,0x00,0xfc,0x18,0xed,0xa3,0x00,0x00,0x00,0x28,0x49,0x44,0x41,0x54,0x78,0xda,0xed,0xcd,0xb1,0x09,0x00,0x00,0x08,0x03,0xb0,0xfe,0x8f,0x3f,0xdb,0x2b,0x1c,0x84,0x40,0xf6,0x64,0x27,0xa7,0x22,0x10,0x08,0x04,0x02,0x81,0x40,0x20,0x10,0x08,0xbe,0x04,0x05,0xf9,0xb0,0x2c,0x5b,0x7c,0xbf,0x25,0x9f,0x00,0x00,0x00,0x00,0x49,0x45,0x4e,0x44,0xae,0x42,0x60,0x82};

struct CountryBox {
  const char* code;
  const char* name;
  double south, west, north, east;
};
// First match wins, so the smaller countries come before the neighbours whose boxes hold them.
const CountryBox kCountries[] = {
    {"VN", "Vietnam", 8.2, 102.1, 23.4, 109.5},
    {"JP", "Japan", 24.0, 122.9, 45.6, 145.9},
    {"GB", "United Kingdom", 49.9, -8.7, 60.9, 1.8},
    {"FR", "France", 41.3, -5.2, 51.1, 9.6},
    {"DE", "Germany", 47.3, 5.9, 55.1, 15.0},
    {"EG", "Egypt", 22.0, 24.7, 31.7, 36.9},
    {"IN", "India", 6.7, 68.1, 35.5, 97.4},
    {"BR", "Brazil", -33.8, -74.0, 5.3, -34.8},
    {"US", "United States", 24.5, -124.8, 49.4, -66.9},
    {"AU", "Australia", -43.7, 113.3, -10.7, 153.6},
};
// clang-format on

std::optional<double> Decimal(std::string_view text) {
  // Only "-", digits and one point: no exponents, no "nan", no locale.
  if (text.empty() || text.size() > 24) return std::nullopt;
  size_t i = text[0] == '-' ? 1 : 0;
  bool digit = false, point = false;
  for (size_t k = i; k < text.size(); ++k) {
    if (text[k] >= '0' && text[k] <= '9') {
      digit = true;
    } else if (text[k] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  return std::strtod(std::string(text).c_str(), nullptr);
}

Reply Xml(std::string status, std::string result) {
  Reply r;
  r.contentType = "application/xml; charset=UTF-8";
  r.body = "<GeocodeResponse>\n  <status>" + status + "</status>\n" + result + "</GeocodeResponse>\n";
  return r;
}

}  // namespace

Reply StoreLink(const std::string* index, const std::string& storeUrl) {
  Reply r;
  if (!index || *index != "0") {
    r.status = 404;
    r.contentType.clear();
    return r;
  }
  if (!storeUrl.empty()) {
    r.status = 302;
    r.location = storeUrl;
    r.contentType.clear();
    return r;
  }
  r.contentType = "text/html; charset=utf-8";
  r.body =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Vexadrome</title></head>\n"
      "<body><p>No store page is configured for this server.</p></body></html>\n";
  return r;
}

Reply ShareIcon() {
  Reply r;
  r.contentType = "image/png";
  r.body.assign(reinterpret_cast<const char*>(kIconPng), sizeof kIconPng);
  return r;
}

Reply PrivacyPage() {
  Reply r;
  r.contentType = "text/html; charset=utf-8";
  r.body =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Vexadrome: privacy policy</title></head>\n"
      "<body><h1>Vexadrome: privacy policy and terms of use</h1>\n"
      "<p>The game sends its server a random id made on the device at first start, the name and picture "
      "address of the social profile you logged in with (or \"No name\"), your country code, your best "
      "score and your race results. These are shown to other players in the leaderboards.</p>\n"
      "<p>Location, when you allow it, is used once per start to find your country; the coordinates "
      "are not stored.</p>\n"
      "<p>No data is sold. To have your entry removed, contact the maker of the game.</p>\n"
      "</body></html>\n";
  return r;
}

Reply Geocode(const std::string* latlng, const GeocodeShape& shape) {
  std::optional<double> lat, lng;
  if (latlng) {
    size_t comma = latlng->find(',');
    if (comma != std::string::npos) {
      lat = Decimal(std::string_view(*latlng).substr(0, comma));
      lng = Decimal(std::string_view(*latlng).substr(comma + 1));
    }
  }
  if (!lat || !lng || *lat < -90 || *lat > 90 || *lng < -180 || *lng > 180) return Xml("INVALID_REQUEST", "");
  if (shape.fault == GeocodeFault::kZeroResults) return Xml("ZERO_RESULTS", "");
  if (shape.fault == GeocodeFault::kDenied) return Xml("REQUEST_DENIED", "");
  std::string code, name;
  for (const CountryBox& c : kCountries) {
    if (shape.country.empty() ? (*lat >= c.south && *lat <= c.north && *lng >= c.west && *lng <= c.east)
                              : shape.country == c.code) {
      code = c.code;
      name = c.name;
      break;
    }
  }
  if (!shape.country.empty() && code.empty()) code = name = shape.country;
  if (code.empty()) return Xml("ZERO_RESULTS", "");
  auto component = [](const std::string& longName, const std::string& shortName, const char* types) {
    std::string c = "    <address_component><long_name>" + longName + "</long_name>";
    if (!shortName.empty()) c += "<short_name>" + shortName + "</short_name>";
    return c + types + "</address_component>\n";
  };
  std::string result = "  <result>\n    <type>street_address</type>\n    <formatted_address>" + name +
                       "</formatted_address>\n" + component("Main Street", "Main St", "<type>route</type>") +
                       component("Capital", "Capital", "<type>locality</type><type>political</type>");
  if (shape.fault == GeocodeFault::kCountryFifth) {
    // Two more areas ahead of it make the country the fifth component.
    result += component("Capital District", "CD", "<type>administrative_area_level_2</type><type>political</type>") +
              component("Capital Province", "CP", "<type>administrative_area_level_1</type><type>political</type>");
  }
  bool shortName = shape.fault != GeocodeFault::kNoShortName;
  result += component(name, shortName ? code : std::string(), "<type>country</type><type>political</type>");
  result += "  </result>\n";
  if (shape.fault == GeocodeFault::kMalformed) {
    // Cut inside the country component: unclosed elements and a torn tag.
    Reply r = Xml("OK", result);
    r.body.resize(r.body.find("<type>country") + 8);
    return r;
  }
  return Xml("OK", result);
}

}  // namespace vxserver
