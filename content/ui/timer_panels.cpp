// The two timer-panel templates (see timer_panels.h). Both are the same pill; only where it
// draws beside the root differs, so the game's two slot columns line up from the right edge.
#include "content/ui/timer_panels.h"

#include <memory>

#include "content/ui/icon_atlas.h"
#include "content/ui/ui_kit.h"
#include "content/ui/view_kit.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/clip.h"
#include "engine/anim/ui_clips.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace content {
namespace {

using engine::Color;
using engine::Handle;
using engine::Object;
using engine::TextAnchor;
using engine::Vector2;
using engine::Vector3;
using namespace view;

// Where the game puts a panel's root in each column (see Modules::SetPanelShowItem).
constexpr float kRootLeftX = -490;
constexpr float kRootRightX = 250;
// Seconds of the open pop; the close takes exactly the game's delay before the panel goes, so
// the pill has faded out when it is destroyed.
constexpr float kOpenSeconds = 0.25f;
constexpr float kCloseSeconds = 0.3f;

const Color kBarTrack{0.02f, 0.03f, 0.10f, 0.75f};
const Color kBarFill{0.35f, 0.88f, 0.42f, 1};
const Color kIconRing{0.98f, 0.78f, 0.18f, 1};

// Open: the whole pill fades in while the icon pops; close: the icon shrinks as the pill fades.
engine::ControllerRef PanelController() {
  static const engine::ControllerRef controller = [] {
    auto open = std::make_shared<engine::AnimationClip>("Open", kOpenSeconds, engine::WrapMode::Once);
    open->AddTrack("", engine::TrackProperty::GroupAlpha).Key(0, 0.0f).Key(kOpenSeconds * 0.6f, 1.0f);
    open->AddTrack("Icon", engine::TrackProperty::LocalScale)
        .Key(0, Vector3(0.4f, 0.4f, 1))
        .Key(kOpenSeconds * 0.6f, Vector3(1.2f, 1.2f, 1))
        .Key(kOpenSeconds, Vector3(1));
    auto close = std::make_shared<engine::AnimationClip>("Close", kCloseSeconds, engine::WrapMode::Once);
    close->AddTrack("", engine::TrackProperty::GroupAlpha).Key(0, 1.0f).Key(kCloseSeconds, 0.0f);
    close->AddTrack("Icon", engine::TrackProperty::LocalScale)
        .Key(0, Vector3(1))
        .Key(kCloseSeconds, Vector3(0.5f, 0.5f, 1));
    return engine::MakeDialogController(open, close);
  }();
  return controller;
}

// One template. `centreX` is the pill's centre relative to the root.
Handle<Object> BuildPanel(const char* name, float centreX, const engine::FontRef& font) {
  const IconAtlas& icons = Icons();
  const float w = kTimerPanelWidth, h = kTimerPanelHeight;
  Handle<Object> root = engine::World::Get().CreateTemplate(name);
  auto* rt = root->AddComponent<engine::RectTransform>();
  rt->sizeDelta = {0, 0};
  root->AddComponent<FollowLocalPosition>();
  root->AddComponent<engine::UiGroup>();
  root->AddComponent<engine::UiBody>();
  root->AddComponent<engine::Animator>()->SetController(PanelController());

  // Drawn in this order: the pill, the bar's track, the bar, the icon on its ring, the count.
  Handle<Object> back = Rect("Back", root, {centreX, 0}, {w, h});
  RoundedFill(back, h / 2, palette::kPill);

  const float iconSize = h + 6;
  const float iconX = centreX - w / 2 + h / 2;
  const float barLeft = iconX + iconSize / 2 + 4;
  const float barRight = centreX + w / 2 - 14;
  const float barWidth = barRight - barLeft, barHeight = 14;
  const float barX = (barLeft + barRight) / 2;
  Handle<Object> track = Rect("Track", root, {barX, 0}, {barWidth + 6, barHeight + 6});
  RoundedFill(track, (barHeight + 6) / 2, kBarTrack);
  Handle<Object> bar = Rect("RunTime", root, {barX, 0}, {barWidth, barHeight});
  auto* fill = bar->AddComponent<engine::Image>();
  fill->SetColor(kBarFill);
  fill->filled = true;
  fill->fillMethod = engine::Image::FillMethod::Horizontal;
  fill->raycastTarget = false;
  fill->SetFillAmount(1);
  Handle<Object> ring = Rect("IconRing", root, {iconX, 0}, {iconSize, iconSize});
  Picture(ring, icons.disc, kIconRing);
  Handle<Object> face = Rect("IconFace", root, {iconX, 0}, {iconSize - 6, iconSize - 6});
  Picture(face, icons.disc, palette::kFace);
  Handle<Object> icon = Rect("Icon", root, {iconX, 1}, {iconSize - 12, iconSize - 12});
  Picture(icon, icons.powerUps[2]);
  Handle<Object> number = Rect("Number", root, {iconX + iconSize * 0.36f, -iconSize * 0.34f}, {40, 26});
  engine::Text* count = Label(number, "", font, 22, TextAnchor::MiddleCenter, palette::kInk);
  count->wrap = false;
  return root;
}

struct Cache {
  TimerPanels panels;
};

}  // namespace

const TimerPanels& BuildTimerPanels(int language) {
  static Cache cache;
  if (cache.panels.panelShowEatItemsLeft && cache.panels.panelShowEatItemsRight) return cache.panels;
  const engine::FontRef font = FontsOf(LanguageOr0(language)).a;
  // The right column hugs the edge; the left one sits a gap to its left.
  const float rightCentre = -kTimerPanelMargin - kTimerPanelWidth / 2;
  const float leftCentre = rightCentre - kTimerPanelWidth - kTimerPanelGap;
  cache.panels.panelShowEatItemsRight = BuildPanel("PanelShowEatItemsRight", rightCentre - kRootRightX, font);
  cache.panels.panelShowEatItemsLeft = BuildPanel("PanelShowEatItemsLeft", leftCentre - kRootLeftX, font);
  return cache.panels;
}

}  // namespace content
