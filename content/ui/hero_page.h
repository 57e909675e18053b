// The characters page as the scene has it: its look (hero_page_view.h) with PageConstructHero
// on its "MainCamera" child and every button bound to the page's handler.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace content {

// The hidden page root, for PageMainGame::containHeroConstruct.
engine::Handle<engine::Object> BuildHeroPage(int language);

}  // namespace content
