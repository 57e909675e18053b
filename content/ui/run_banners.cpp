// The banners' layouts and their one-shot clips (see run_banners.h). The words slide through
// their own local positions (each carries FollowLocalPosition), so the clips stay plain position
// keys.
#include "content/ui/run_banners.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/ui/icon_atlas.h"
#include "content/ui/ui_kit.h"
#include "content/ui/view_kit.h"
#include "engine/anim/animator.h"
#include "engine/anim/ui_clips.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/all_languages.h"

namespace content {
namespace {

using engine::Color;
using engine::Handle;
using engine::Object;
using engine::TextAnchor;
using engine::Vector2;
using engine::Vector3;
using namespace view;

// Builds three hidden canvases: two animated banners and a glow that draws one sort order beneath
// them. BuildRunBanners makes each banner's root with BannerRoot, adds a "Texts" layer, fills it
// through Word and then attaches an Animator. The order matters, because Word finds "Texts" and
// "Back/Outlines" by name and both must exist before the first word is made. The clips reach the
// words by the same names, so renaming an object means changing its track path too.
constexpr float kTopY = 48, kBottomY = -52;
constexpr float kMainY = -6, kTitleY = 86, kBonusLineY = -104;

// The default "Idle" state has no clip, so switching a banner on plays nothing until the other
// state is asked for by name. Once keeps that state from looping.
engine::ControllerRef OneShot(const char* state, engine::ClipRef clip) {
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddState("Idle");
  c->AddState(state, std::move(clip), engine::WrapMode::Once);
  c->SetDefaultState("Idle");
  return c;
}

// "BONUS" in from the left, "ROAD" from the right, a hold, then out the other way.
engine::ControllerRef BonusRoadController() {
  // Built on the first call and shared after that. This works because the clip holds paths and
  // keys, not handles to one banner's objects.
  static const engine::ControllerRef controller = [] {
    // These are moments on the clip's clock, not lengths. The words arrive at 0.3, settle by 0.4,
    // rest until 1.6 and are gone at 1.9, so the rest lasts 1.2 seconds and the exit 0.3.
    constexpr float in = 0.3f, hold = 1.6f, out = 1.9f;
    auto clip = std::make_shared<engine::AnimationClip>(kStateBonusRoad, out, engine::WrapMode::Once);
    // Each key sets the whole position, so the height is repeated in all of them and must stay the
    // one Word is given. The word overshoots the centre by 12 and slips back within 0.1 seconds.
    clip->AddTrack("Texts/TextTop", engine::TrackProperty::LocalPosition)
        .Key(0, Vector3(-700, kTopY, 0))
        .Key(in, Vector3(12, kTopY, 0))
        .Key(in + 0.1f, Vector3(0, kTopY, 0))
        .Key(hold, Vector3(0, kTopY, 0))
        .Key(out, Vector3(700, kTopY, 0));
    // The mirror of the top word: it travels left, so its overshoot is -12.
    clip->AddTrack("Texts/TextBottom", engine::TrackProperty::LocalPosition)
        .Key(0, Vector3(700, kBottomY, 0))
        .Key(in, Vector3(-12, kBottomY, 0))
        .Key(in + 0.1f, Vector3(0, kBottomY, 0))
        .Key(hold, Vector3(0, kBottomY, 0))
        .Key(out, Vector3(-700, kBottomY, 0));
    // The empty path is the banner's root, where BannerRoot put the UiGroup, so band, outlines and
    // words fade together. The fade-out spans the exit, from 1.6 to 1.9.
    clip->AddTrack("", engine::TrackProperty::GroupAlpha).Key(0, 0.0f).Key(0.2f, 1.0f).Key(hold, 1.0f).Key(out, 0.0f);
    // Fires at the moment the alpha reaches 0, so hiding the banner on this event cuts nothing
    // short.
    clip->AddEvent(out, engine::kEventDeactiveBox);
    return OneShot(kStateBonusRoad, clip);
  }();
  return controller;
}

// The bonus road's backdrop: "TriOpen" fades it over the whole screen, where it holds in
// kStateBackdropCovers (the game waits for that state to change the track unseen); "TriClose"
// fades it away and hides it.
engine::ControllerRef BackdropController() {
  static const engine::ControllerRef controller = [] {
    constexpr float fade = 0.45f;
    auto open = std::make_shared<engine::AnimationClip>("BGEffectBonusRoadOpen", fade, engine::WrapMode::Once);
    open->AddTrack("", engine::TrackProperty::GroupAlpha).Key(0, 0.0f).Key(fade, 1.0f);
    open->AddTrack("Glow", engine::TrackProperty::LocalScale).Key(0, Vector3(0.3f, 0.3f, 1)).Key(fade, Vector3(1));
    auto show = std::make_shared<engine::AnimationClip>(kStateBackdropCovers, 1.0f, engine::WrapMode::Loop);
    show->AddTrack("", engine::TrackProperty::GroupAlpha).Key(0, 1.0f).Key(1.0f, 1.0f);
    show->AddTrack("Glow", engine::TrackProperty::LocalScale)
        .Key(0, Vector3(1))
        .Key(0.5f, Vector3(1.12f, 1.12f, 1))
        .Key(1.0f, Vector3(1));
    auto close = std::make_shared<engine::AnimationClip>("BGEffectBonusRoadClose", fade, engine::WrapMode::Once);
    close->AddTrack("", engine::TrackProperty::GroupAlpha).Key(0, 1.0f).Key(fade, 0.0f);
    close->AddTrack("Glow", engine::TrackProperty::LocalScale).Key(0, Vector3(1)).Key(fade, Vector3(2.2f, 2.2f, 1));
    close->AddEvent(fade, engine::kEventDeactiveBox);
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Idle");
    c->AddState("BGEffectBonusRoadOpen", open, engine::WrapMode::Once);
    c->AddState(kStateBackdropCovers, show, engine::WrapMode::Loop);
    c->AddState("BGEffectBonusRoadClose", close, engine::WrapMode::Once);
    c->SetDefaultState("Idle");
    c->AddTransition("Idle", "BGEffectBonusRoadOpen", "TriOpen");
    c->AddTransition("BGEffectBonusRoadOpen", kStateBackdropCovers, {}, 1.0f);
    c->AddTransition(kStateBackdropCovers, "BGEffectBonusRoadClose", "TriClose");
    c->AddTransition("BGEffectBonusRoadOpen", "BGEffectBonusRoadClose", "TriClose");
    c->AddTransition("BGEffectBonusRoadClose", "BGEffectBonusRoadOpen", "TriOpen");
    return c;
  }();
  return controller;
}

// The result line slams in large, settles, holds, and fades.
engine::ControllerRef WinLoseController() {
  static const engine::ControllerRef controller = [] {
    constexpr float end = 2.6f;
    auto clip = std::make_shared<engine::AnimationClip>(kStateWinLose, end, engine::WrapMode::Once);
    // Each word scales on its own object, so the outlines that copy its scale scale with it.
    for (const char* word : {"Texts/TextMain", "Texts/TextTitle", "Texts/TextBonus"}) {
      clip->AddTrack(word, engine::TrackProperty::LocalScale)
          .Key(0, Vector3(2.4f, 2.4f, 1))
          .Key(0.22f, Vector3(0.94f, 0.94f, 1))
          .Key(0.34f, Vector3(1))
          .Key(end, Vector3(1.06f, 1.06f, 1));
    }
    // Only x changes, so the band opens sideways from a fifth of its width. Its shade, glow and
    // edge lines are children and stretch with it.
    clip->AddTrack("Back/Band", engine::TrackProperty::LocalScale)
        .Key(0, Vector3(0.2f, 1, 1))
        .Key(0.3f, Vector3(1))
        .Key(end, Vector3(1));
    clip->AddTrack("", engine::TrackProperty::GroupAlpha).Key(0, 0.0f).Key(0.12f, 1.0f).Key(2.2f, 1.0f).Key(end, 0.0f);
    clip->AddEvent(end, engine::kEventDeactiveBox);
    return OneShot(kStateWinLose, clip);
  }();
  return controller;
}

// Returns a root whose only child is "Back". The caller must add "Texts" next, so that it becomes
// child 1 and draws over the backdrop.
Handle<Object> BannerRoot(const char* name, int sortOrder, const Color& glow) {
  Handle<Object> root = engine::CreateObject(name);
  root->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
  root->AddComponent<engine::UiGroup>();
  // Child 0: the backdrop — a dark band with a coloured glow, and the words' outlines, which
  // must draw before the words and so cannot hang under them.
  Handle<Object> back = Stretched("Back", root);
  Handle<Object> band = Anchored("Band", back, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 280});
  auto* brt = band->GetComponentPtr<engine::RectTransform>();
  // With anchors at 0 and 1 across, the width of 0 given above means no more and no less than the
  // parent's width, while the height stays 280.
  brt->anchorMin = {0, 0.5f};
  brt->anchorMax = {1, 0.5f};
  Picture(Stretched("Shade", band), {}, {0.03f, 0.02f, 0.12f, 0.42f});
  Handle<Object> colour = Rect("Colour", band, {0, 0}, {560, 420});
  Picture(colour, Icons().glow, glow)->keepRatio = false;
  for (float edge : {1.0f, 0.0f}) {
    Handle<Object> line = Anchored("Line", band, {0.5f, edge}, {0.5f, 0.5f}, {0, 0}, {0, 4});
    auto* lrt = line->GetComponentPtr<engine::RectTransform>();
    lrt->anchorMin = {0, edge};
    lrt->anchorMax = {1, edge};
    Picture(line, {}, {1, 0.85f, 0.3f, 0.9f});
  }
  // Added after the band, so the outlines draw over it.
  Stretched("Outlines", back);
  return root;
}

// A word of a banner on its own object at its resting point (the local position clips move it),
// with a dark outline and drop under "Back/Outlines" that follow it.
engine::Text* Word(const char* name, Handle<Object> root, float y, const std::string& text, const engine::FontRef& font,
                   float size, const Color& colour) {
  Handle<Object> texts = root->FindChild("Texts");
  Handle<Object> o = Anchored(name, texts, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {900, size * 1.3f});
  // Repeats the anchored height as a local position, so the two agree before any clip has run.
  o->SetLocalPosition({0, y, 0});
  o->AddComponent<FollowLocalPosition>();
  engine::Text* t = Label(o, text, font, size, TextAnchor::MiddleCenter, colour);
  t->wrap = false;
  Handle<Object> outlines = root->FindChild("Back")->FindChild("Outlines");
  // The outline is 4% of the font size but at least 2.5: size 96 gives 3.84, while size 32 would
  // give 1.28 and is raised to 2.5.
  const float w = std::max(2.5f, size * 0.04f);
  // The first offset is the drop, 2.2 widths down (about 8.4 at size 96). The other eight surround
  // the word.
  const Vector2 offsets[] = {{0, -w * 2.2f}, {w, 0}, {-w, 0}, {0, w}, {0, -w}, {w, w}, {-w, w}, {w, -w}, {-w, -w}};
  for (const Vector2& off : offsets) {
    Handle<Object> s = Anchored("Outline", outlines, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {900, size * 1.3f});
    // Starts empty and fully clear; LabelShadow is pointed at the word to follow and given the
    // alpha to use.
    Label(s, "", font, size, TextAnchor::MiddleCenter, {0.10f, 0.04f, 0.26f, 0});
    auto* follow = s->AddComponent<LabelShadow>();
    follow->face = HandleOf(t);
    follow->drop = off;
    follow->alpha = 0.95f;
    // Brings the outline in line with its word now, while the banner is still being built.
    follow->Follow();
  }
  return t;
}

}  // namespace

RunBanners BuildRunBanners(int language) {
  language = LanguageOr0(language);
  const engine::FontPair fonts = FontsOf(language);
  RunBanners b;

  // The bonus road's backdrop: a violet sky over the whole screen with a warm glow at its heart
  // and light bands above and below, covering the track while it changes.
  b.panelBGEffectBonus = engine::CreateObject("PanelBGEffectBonus");
  b.panelBGEffectBonus->AddComponent<engine::Canvas>()->sortOrder = kBannerSortOrder - 1;
  b.panelBGEffectBonus->AddComponent<engine::UiGroup>();
  Picture(Stretched("Sky", b.panelBGEffectBonus), {}, {0.36f, 0.22f, 0.78f, 1});
  for (float edge : {1.0f, 0.0f}) {
    Handle<Object> light = Anchored("Light", b.panelBGEffectBonus, {0.5f, edge}, {0.5f, 0.5f}, {0, 0}, {0, 520});
    auto* lrt = light->GetComponentPtr<engine::RectTransform>();
    lrt->anchorMin = {0, edge};
    lrt->anchorMax = {1, edge};
    Picture(light, Icons().glow, {0.45f, 0.75f, 1.0f, 0.55f})->keepRatio = false;
  }
  Handle<Object> glow = Rect("Glow", b.panelBGEffectBonus, {0, 40}, {900, 900});
  Picture(glow, Icons().glow, {1, 0.72f, 0.2f, 0.8f})->keepRatio = false;
  b.panelBGEffectBonus->AddComponent<engine::Animator>()->SetController(BackdropController());
  b.panelBGEffectBonus->SetActive(false);

  b.panelTextEffectBonus = BannerRoot("PanelTextEffectBonus", kBannerSortOrder, {0.55f, 0.3f, 1, 0.75f});
  {
    Stretched("Texts", b.panelTextEffectBonus);
    b.textBonusTop = HandleOf(Word("TextTop", b.panelTextEffectBonus, kTopY, Entry(AllLanguages::playBonus, language),
                                   fonts.a, 96, palette::kInk));
    b.textBonusBottom = HandleOf(Word("TextBottom", b.panelTextEffectBonus, kBottomY,
                                      Entry(AllLanguages::playRoad, language), fonts.a, 96, palette::kGold));
  }
  b.panelTextEffectBonus->AddComponent<engine::Animator>()->SetController(BonusRoadController());
  b.panelTextEffectBonus->SetActive(false);

  b.panelTextEffectWinLose = BannerRoot("PanelTextEffectWinLose", kBannerSortOrder, {0.2f, 0.8f, 0.45f, 0.7f});
  {
    Stretched("Texts", b.panelTextEffectWinLose);
    b.textWinLoseMain = HandleOf(Word("TextMain", b.panelTextEffectWinLose, kMainY,
                                      Entry(AllLanguages::playWinDown, language), fonts.a, 120, palette::kGold));
    b.textWinLoseTitle = HandleOf(Word("TextTitle", b.panelTextEffectWinLose, kTitleY,
                                       Entry(AllLanguages::playWinTop, language), fonts.a, 56, palette::kInk));
    b.textWinLoseBonus =
        HandleOf(Word("TextBonus", b.panelTextEffectWinLose, kBonusLineY, "", fonts.a, 32, palette::kSoftInk));
  }
  b.panelTextEffectWinLose->AddComponent<engine::Animator>()->SetController(WinLoseController());
  b.panelTextEffectWinLose->SetActive(false);
  return b;
}

}  // namespace content
