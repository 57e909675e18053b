// The pages and pictures the server hosts for the game besides its score lists: the store link,
// the share icon, the privacy page and a reverse-geocoding stand-in.
#pragma once

#include <string>
#include <string_view>

#include "vxserver/reply.h"

namespace vxserver {

// `index` is the query's value, or null when absent or given twice.
Reply StoreLink(const std::string* index, const std::string& storeUrl);
Reply ShareIcon();
Reply PrivacyPage();
Reply Geocode(const std::string* latlng);

}  // namespace vxserver
