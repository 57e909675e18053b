// The missions and challenge dialogs (see record_dialogs.h), and the small components that keep
// them right after the build: the Apply / Cancel key's face following the colour the page sets,
// the waiting ring turning, the waiting text in the current language, and the mission's
// "collect this, get that" row reading from the right in a right-to-left language.
#include "content/ui/record_dialogs.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/ui/icon_atlas.h"
#include "content/ui/run_dialogs.h"
#include "content/ui/ui_kit.h"
#include "content/ui/view_kit.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/modules.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

namespace content {
namespace {

using engine::Color;
using engine::Handle;
using engine::Object;
using engine::TextAnchor;
using engine::Vector2;
using namespace view;

constexpr Vector2 kSize{440, 600};
constexpr float kInner = kSize.x - 48;
// Down the panel: the task line, the well, the note, the key.
constexpr float kInfoY = 184;
constexpr float kWellY = 72;
constexpr Vector2 kWell{kInner, 156};
constexpr float kNoteY = -84;
constexpr Vector2 kNote{kInner - 8, 148};
constexpr float kKeyY = -222;
constexpr Vector2 kKey{270, 72};

Color Darker(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The Apply / Cancel key is drawn in pieces (rounded corners); the page colours one of them, the
// face's middle bar, and the rest of the face and the lip under it take that colour here.
class KeyFaceColour : public engine::ComponentT<KeyFaceColour> {
 public:
  const char* TypeName() const override { return "KeyFaceColour"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(source);
    v(face);
    v(lip);
  }
  void LateUpdate() override { Follow(); }
  void Follow() {
    const engine::Image* from = source.Get();
    if (!from || (applied_ && from->GetColor() == last_)) return;
    last_ = from->GetColor();
    applied_ = true;
    Tint(face, last_);
    Tint(lip, Darker(last_, 0.62f));
  }

  Handle<engine::Image> source;
  Handle<Object> face, lip;

 private:
  // The pieces are the direct children with an Image; the face's gloss keeps its own colour.
  static void Tint(Handle<Object> pieces, const Color& colour) {
    Object* o = pieces.Get();
    if (!o) return;
    for (Object* child : o->ChildrenView()) {
      if (auto* image = child->GetComponentPtr<engine::Image>()) image->SetColor(colour);
    }
  }
  Color last_{};
  bool applied_ = false;
};

// Turns its object steadily in unscaled time: the waiting ring.
class Spin : public engine::ComponentT<Spin> {
 public:
  const char* TypeName() const override { return "Spin"; }
  void Update() override {
    angle_ = std::fmod(angle_ - degreesPerSecond * engine::Time::UnscaledDeltaTime(), 360.0f);
    GetObject().SetLocalEulerAngles({0, 0, angle_});
  }
  float degreesPerSecond = 300;

 private:
  float angle_ = 0;
};

// A label no page relabels (the waiting text): it takes the current language each time it shows.
class EntryLabel : public engine::ComponentT<EntryLabel> {
 public:
  const char* TypeName() const override { return "EntryLabel"; }
  void OnEnable() override {
    if (entry) lang::SetLabel(HandleOf(GetObject().GetComponentPtr<engine::Text>()), *entry);
  }
  const std::vector<std::string>* entry = nullptr;
};

// The mission's row reads "collect this, then get that" in the reading direction: item on the
// left and the arrow pointing right, or the other way round in Arabic. Set each time the row
// shows, so a language chosen in the settings is followed.
class ReadingOrder : public engine::ComponentT<ReadingOrder> {
 public:
  const char* TypeName() const override { return "ReadingOrder"; }
  void VisitHandles(engine::HandleVisitor& v) override {
    v(first);
    v(then);
    v(arrow);
  }
  void OnEnable() override {
    const float side = Modules::indexLanguage == engine::Fonts::Arabic ? -1.0f : 1.0f;
    Place(first, -offset * side);
    Place(then, offset * side);
    if (Object* a = arrow.Get()) a->SetLocalEulerAngles({0, 0, side > 0 ? -90.0f : 90.0f});
  }

  Handle<Object> first, then, arrow;
  float offset = 118;

 private:
  static void Place(Handle<Object> o, float x) {
    if (Object* p = o.Get()) {
      auto* rt = p->GetComponentPtr<engine::RectTransform>();
      rt->anchoredPosition = {x, rt->anchoredPosition.y};
    }
  }
};

// What the two dialogs share, all but the well's record view.
RecordDialog BuildShared(const char* name, int language, const std::vector<std::string>& title,
                         const std::vector<std::string>& info, const std::vector<std::string>& note,
                         const std::vector<std::string>& noContent) {
  const engine::FontPair fonts = FontsOf(language);
  const IconAtlas& icons = Icons();
  // A menu dialog, above the page and below the run's.
  DialogShell shell = MakeDialogShell(name, kRunDialogSortOrder - 2, kSize);
  RecordDialog d;
  d.root = shell.root;
  d.textTitle = HandleOf(DialogHeader(shell.panel, kSize.x, kSize.y, Entry(title, language), fonts.a));
  d.textInfo = HandleOf(ShadowText("TextInfo", shell.panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kInfoY}, {kInner, 46},
                                   Entry(info, language), fonts.b, 30, TextAnchor::MiddleCenter, palette::kGold));

  Handle<Object> well = Rect("Well", shell.panel, {0, kWellY}, kWell);
  Card(well, 22, palette::kWell, {0, 0, 0, 0}, 0);
  d.parentContent = Stretched("ParentContent", well);
  d.parentContent->SetActive(false);

  engine::Text* none = ShadowText("TextNoContent", well, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kWell.x - 40, 60},
                                  Entry(noContent, language), fonts.a, 34, TextAnchor::MiddleCenter, palette::kSoftInk);
  d.textNoContent = HandleOf(none);

  // The fetch in flight: a ring turning over the "Please wait!" line. After Cancel the dropped
  // record is still set on the content while the next one is fetched, so the wait has a face of
  // the well's own colour over it.
  d.panelWaiting = Stretched("PanelWaiting", well);
  Card(d.panelWaiting, 22, palette::kWell, {0, 0, 0, 0}, 0);
  Handle<Object> ring = Rect("Ring", d.panelWaiting, {0, 24}, {62, 62});
  engine::Image* arc = Picture(ring, icons.ring, palette::kGold);
  arc->filled = true;
  arc->fillMethod = engine::Image::FillMethod::Radial;
  arc->SetFillAmount(0.72f);
  ring->AddComponent<Spin>();
  engine::Text* wait =
      Label(Rect("TextWaiting", d.panelWaiting, {0, -42}, {kWell.x - 40, 40}),
            Entry(AllLanguages::menuPleaseWait, language), fonts.a, 26, TextAnchor::MiddleCenter, palette::kSoftInk);
  wait->wrap = false;
  wait->GetObject().AddComponent<FitToWidth>()->authoredSize = 26;
  wait->GetObject().AddComponent<EntryLabel>()->entry = &AllLanguages::menuPleaseWait;
  d.panelWaiting->SetActive(false);

  engine::Text* body = Label(Rect("TextNote", shell.panel, {0, kNoteY}, kNote), Entry(note, language), fonts.b, 21,
                             TextAnchor::MiddleCenter, palette::kSoftInk);
  body->lineSpacing = 1.05f;
  body->GetObject().AddComponent<FitWrapped>()->authoredSize = 21;
  d.textNote = HandleOf(body);

  LabelledButton key = MakeLabelledButton("ButtonApplyCancel", shell.panel, {0, kKeyY}, kKey, palette::kGreen,
                                          Entry(AllLanguages::menuApply, language), fonts.a, 30);
  d.buttonApplyCancel = HandleOf(key.button);
  d.textApplyCancel = HandleOf(key.label);
  Handle<Object> face = key.object->FindChild("Face");
  auto* colour = key.object->AddComponent<KeyFaceColour>();
  colour->source = HandleOf(face->FindChild("Middle")->GetComponentPtr<engine::Image>());
  colour->face = face;
  colour->lip = key.object->FindChild("Lip");
  d.imageButApplyCancel = colour->source;
  colour->Follow();

  // Under the panel, clear of the header's title in every language.
  LabelledButton close =
      MakeLabelledButton("ButtonClose", shell.panel, {0, -kSize.y / 2 - 44}, {60, 60}, palette::kRed, "X", fonts.a, 30);
  d.buttonClose = HandleOf(close.button);
  return d;
}

// One side of the mission's row: a picture on a soft glow and its amount under it.
void RowSide(const char* name, Handle<Object> row, const Color& glow, Handle<engine::Image>& icon,
             Handle<engine::Text>& amount, const engine::FontRef& font, Handle<Object>& side) {
  side = Rect(name, row, {0, 8}, {120, 140});
  Picture(Rect("Glow", side, {0, 14}, {130, 130}), Icons().glow, glow)->keepRatio = false;
  icon = HandleOf(Picture(Rect("Icon", side, {0, 14}, {84, 84}), {}));
  amount = HandleOf(ShadowText("Amount", side, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -50}, {130, 40}, "x0", font, 32,
                               TextAnchor::MiddleCenter, palette::kGold, 2.5f));
}

}  // namespace

MissionsDialog BuildMissionsDialog(int language) {
  language = LanguageOr0(language);
  MissionsDialog d;
  static_cast<RecordDialog&>(d) =
      BuildShared("MissionsBox", language, AllLanguages::menuMissions, AllLanguages::menuTitleMissions,
                  AllLanguages::menuNoteMissions, AllLanguages::menuNoMissions);
  const engine::FontPair fonts = FontsOf(language);
  Handle<Object> first, then;
  RowSide("Require", d.parentContent, {0.45f, 0.75f, 1, 0.35f}, d.iconRequire, d.numRequire, fonts.a, first);
  RowSide("Result", d.parentContent, {1, 0.8f, 0.2f, 0.45f}, d.iconResult, d.numResult, fonts.a, then);
  Handle<Object> arrow = Rect("Arrow", d.parentContent, {0, 8}, {58, 58});
  Picture(arrow, Icons().arrowUp);
  auto* order = d.parentContent->AddComponent<ReadingOrder>();
  order->first = first;
  order->then = then;
  order->arrow = arrow;
  order->OnEnable();
  return d;
}

ChallengeDialog BuildChallengeDialog(int language) {
  language = LanguageOr0(language);
  ChallengeDialog d;
  static_cast<RecordDialog&>(d) =
      BuildShared("ChallengeBox", language, AllLanguages::menuChallenge, AllLanguages::menuTitleChallenge,
                  AllLanguages::menuNoteChallenge, AllLanguages::menuNoChallenge);
  const engine::FontPair fonts = FontsOf(language);
  d.textValueText =
      HandleOf(ShadowText("TextValue", d.parentContent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                          {kWell.x - 36, kWell.y - 24}, "", fonts.a, 72, TextAnchor::MiddleCenter, palette::kGold, 4));
  return d;
}

}  // namespace content
