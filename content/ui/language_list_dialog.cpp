// Builds the language-list dialog.
#include "content/ui/language_list_dialog.h"

#include "content/ui/ui_kit.h"
#include "engine/anim/animator.h"
#include "engine/anim/ui_clips.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/ui/message_list_language.h"

namespace content {

using engine::Handle;
using engine::Object;

namespace {
// Tall enough for every language's row at once: the engine does not clip a scrolled list, so a
// row pushed past the viewport would show over the dialog's edge.
constexpr float kWidth = 420, kHeight = 744, kRowHeight = 54, kRowSpacing = 4;
constexpr float kOutsideSide = 4000;
}  // namespace

Handle<Object> BuildLanguageListDialog(Handle<Object> parent, Handle<Object> settingBox, Handle<Object> pauseBox) {
  const engine::Color ink{1, 1, 1, 1};
  Handle<Object> dialog = Rect("MessageListLanguage", parent, {0, 0}, {kWidth, kHeight});
  // A dim far past the screen's edges, first so it is drawn under the panel: it takes every touch
  // the list does not, so nothing under the list is pressed while it shows, and it goes with it.
  Handle<Object> outside = Rect("Outside", dialog, {0, 0}, {kOutsideSide, kOutsideSide});
  outside->AddComponent<engine::Image>()->SetColor({0.02f, 0.03f, 0.08f, 0.45f});
  RoundedFill(dialog, 26, {0.13f, 0.17f, 0.36f, 1});
  dialog->AddComponent<engine::UiGroup>();  // what the pop fades
  auto* animator = dialog->AddComponent<engine::Animator>();
  animator->SetController(engine::MakeDialogController());
  // It opens from the settings, which open over the paused game too.
  animator->unscaledTime = true;
  auto* list = dialog->AddComponent<MessageListLanguage>();
  list->settingBox = settingBox;
  list->pauseBox = pauseBox;

  Handle<Object> title = Rect("Title", dialog, {0, kHeight / 2 - 44}, {kWidth - 120, 56});
  list->textTitle = engine::HandleOf(Label(title, "", nullptr, 36, engine::TextAnchor::MiddleCenter, ink));

  // The scrolling column: a viewport and its content, laid out one row under the other.
  Handle<Object> viewport = Rect("Viewport", dialog, {0, -32}, {kWidth - 40, kHeight - 96});
  viewport->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.15f});
  Handle<Object> content = Rect("Content", viewport, {0, 0}, {kWidth - 40, 0});
  auto* contentRect = content->GetComponentPtr<engine::RectTransform>();
  contentRect->anchorMin = {0, 1};
  contentRect->anchorMax = {1, 1};
  contentRect->pivot = {0.5f, 1};
  contentRect->sizeDelta = {0, 0};
  auto* column = content->AddComponent<engine::LayoutGroup>();
  column->spacing = kRowSpacing;
  column->fitContent = true;
  column->childAlignment = engine::TextAnchor::UpperCenter;
  viewport->AddComponent<engine::ScrollList>()->content = content->GetComponent<engine::RectTransform>();
  list->contentList = content;

  // The template row; the list copies it for every language after the first.
  Handle<Object> item = Rect("Item", content, {0, 0}, {kWidth - 60, kRowHeight});
  RoundedFill(item, 14, {0.22f, 0.30f, 0.62f, 1});
  item->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
  auto* rowButton = item->AddComponent<engine::Button>();
  rowButton->SetClickMethod(engine::HandleOf(item->AddComponent<ButtonLanguage>()), "ClickButton");
  Handle<Object> avatar = Rect("Avatar", item, {-(kWidth - 60) / 2 + 48, 0}, {54, 36});
  avatar->AddComponent<engine::Image>()->keepRatio = true;
  Handle<Object> name = Rect("Name", item, {40, 0}, {kWidth - 180, kRowHeight - 8});
  Label(name, "", nullptr, 28, engine::TextAnchor::MiddleLeft, ink)->wrap = false;

  // The close button rides the top right corner, as on the settings dialog under it.
  Handle<Object> close = Rect("ButtonCloseListLanguage", dialog, {kWidth / 2 - 14, kHeight / 2 - 14}, {62, 62});
  Handle<Object> rim = Rect("Rim", close, {0, 0}, {62, 62});
  RoundedFill(rim, 31, {0.98f, 0.78f, 0.18f, 1});
  Handle<Object> face = Rect("Face", close, {0, 0}, {54, 54});
  RoundedFill(face, 27, {0.90f, 0.28f, 0.30f, 1});
  close->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
  Handle<MessageListLanguage> self = engine::HandleOf(list);
  close->AddComponent<engine::Button>()->OnClick([self] {
    if (MessageListLanguage* l = self.Get()) l->CloseListLanguage();
  });
  Handle<Object> closeLabel = engine::CreateObject("Label", close);
  closeLabel->AddComponent<engine::RectTransform>()->Stretch();
  Label(closeLabel, "X", nullptr, 32, engine::TextAnchor::MiddleCenter, ink);

  dialog->SetActive(false);
  return dialog;
}

}  // namespace content
