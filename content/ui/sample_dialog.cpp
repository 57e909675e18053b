// The sample dialog.
#include "content/ui/sample_dialog.h"

#include <string>

#include "content/ui/icon_atlas.h"
#include "content/ui/ui_kit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/ui/all_languages.h"

namespace content {
namespace {

using engine::Color;
using engine::Handle;
using engine::Object;
using engine::Vector2;

}  // namespace

// Children are created back to front: the dim, the panel with its edge and face, then the header,
// body, slider and button, since later siblings draw over earlier ones. Only the canvas is
// returned, so a caller reaches the slider or the button through its children.
Handle<Object> BuildSampleDialog(int language) {
  // FontsOf and Entry check the index themselves, but the flag lookup below does not, so this
  // fallback must stay ahead of it.
  if (language < 0 || static_cast<size_t>(language) >= AllLanguages::kLanguageCount) language = 0;
  const engine::FontPair fonts = FontsOf(language);
  const IconAtlas& icons = Icons();
  const Color ink{1, 1, 1, 1};

  Handle<Object> canvas = engine::CreateObject("SampleDialog");
  // Above the run-result pages, which sort at 20.
  canvas->AddComponent<engine::Canvas>()->sortOrder = 50;

  Handle<Object> dim = engine::CreateObject("Dim", canvas);
  dim->AddComponent<engine::RectTransform>()->Stretch();
  dim->AddComponent<engine::Image>()->SetColor({0.02f, 0.03f, 0.08f, 0.45f});

  Handle<Object> panel = Rect("Panel", canvas, {0, 0}, {kSampleDialogWidth, kSampleDialogHeight});
  Handle<Object> edge = engine::CreateObject("Edge", panel);
  auto* ert = edge->AddComponent<engine::RectTransform>();
  ert->Stretch();
  // The growth is shared by both sides, so the edge shows 4 px all round: 428 x 568 behind the 420
  // x 560 face. Its radius of 30 is the face's 26 plus those 4, which keeps the corners
  // concentric.
  ert->sizeDelta = {8, 8};
  RoundedFill(edge, 30, {0.98f, 0.78f, 0.18f, 1});
  Handle<Object> face = engine::CreateObject("Face", panel);
  face->AddComponent<engine::RectTransform>()->Stretch();
  RoundedFill(face, 26, {0.13f, 0.17f, 0.36f, 1});

  // The centre is at y 280 - 52 = 228 and half the height is 40, so the bar's top is at 268, 12 px
  // below the panel's top. The 24 px off the width leave the same 12 px on each side.
  Handle<Object> header = Rect("Header", panel, {0, kSampleDialogHeight / 2 - 52}, {kSampleDialogWidth - 24, 80});
  RoundedFill(header, 20, {0.22f, 0.30f, 0.62f, 1});
  Handle<Object> flag = Rect("Flag", header, {-kSampleDialogWidth / 2 + 66, 0}, {72, 48});
  auto* flagImage = flag->AddComponent<engine::Image>();
  flagImage->SetSprite(icons.flags[static_cast<size_t>(language)]);
  flagImage->keepRatio = true;
  // Shifted right to clear the flag: the title spans x -99 to 171, while the flag ends at -144 +
  // 36 = -108.
  Handle<Object> title = Rect("Title", header, {36, 0}, {kSampleDialogWidth - 150, 70});
  Label(title, Entry(AllLanguages::menuSetting, language), fonts.a, 40, engine::TextAnchor::MiddleCenter, ink)->wrap =
      false;

  Handle<Object> body = Rect("Body", panel, {0, 40}, {kSampleDialogWidth - 56, 270});
  Label(body, Entry(AllLanguages::menuNoteMissions, language), fonts.b, 24, engine::TextAnchor::MiddleCenter,
        {0.92f, 0.94f, 1, 1});

  // A volume-like slider: a dark track, a gold fill and a round knob.
  Handle<Object> sliderObject = Rect("Slider", panel, {0, -138}, {kSampleDialogWidth - 100, 24});
  RoundedFill(sliderObject, 12, {0.06f, 0.08f, 0.18f, 1});
  Handle<Object> fill = engine::CreateObject("Fill", sliderObject);
  auto* frt = fill->AddComponent<engine::RectTransform>();
  // Both anchors sit on the track's left edge and span its height, so the fill starts with no
  // width; the slider gets this rectangle as its fillRect below.
  frt->anchorMin = {0, 0};
  frt->anchorMax = {0, 1};
  frt->sizeDelta = {0, 0};
  RoundedFill(fill, 12, {0.98f, 0.78f, 0.18f, 1});
  Handle<Object> knob = engine::CreateObject("Knob", sliderObject);
  auto* krt = knob->AddComponent<engine::RectTransform>();
  krt->anchorMin = {0, 0};
  krt->anchorMax = {0, 1};
  krt->sizeDelta = {40, 16};  // 40 across; its anchors span the 24 px track, so 16 more makes it 40 tall
  auto* knobImage = knob->AddComponent<engine::Image>();
  knobImage->SetSprite(icons.disc);
  knobImage->raycastTarget = false;
  auto* slider = sliderObject->AddComponent<engine::Slider>();
  slider->fillRect = fill->GetComponent<engine::RectTransform>();
  slider->handleRect = knob->GetComponent<engine::RectTransform>();
  slider->SetValueWithoutNotify(0.65f);
  // The slider's own hit area is its track; the pieces drawn on it do not take touches.
  sliderObject->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});

  // The centre is at y -280 + 62 = -218, so the button's bottom edge is 24 px above the panel's.
  Handle<Object> buttonObject = Rect("Apply", panel, {0, -kSampleDialogHeight / 2 + 62}, {250, 76});
  RoundedFill(buttonObject, 24, {0.16f, 0.72f, 0.33f, 1});
  // The pieces RoundedFill makes have raycastTarget off, so this clear image is what gives the
  // button an area to touch.
  buttonObject->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
  buttonObject->AddComponent<engine::Button>();
  Handle<Object> label = engine::CreateObject("Label", buttonObject);
  label->AddComponent<engine::RectTransform>()->Stretch();
  Label(label, Entry(AllLanguages::menuApply, language), fonts.a, 36, engine::TextAnchor::MiddleCenter, ink)->wrap =
      false;
  return canvas;
}

}  // namespace content
