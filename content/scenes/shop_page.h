// The shop page's wiring: the view (content/ui/shop_view.h) with the page component on its
// "MainCamera", a controller on every row and each button bound to its handler.
#pragma once

#include "engine/core/handle.h"

namespace engine {
class Object;
}

namespace content {

// The hidden page root, for Modules::containShopItem.
engine::Handle<engine::Object> BuildShopPage(int language);

}  // namespace content
