// The missions and challenge pages' shared steps: showing, fetching, taking and dropping a record.
#include "game/progression/record_page.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/net/web.h"
#include "game/core/modules.h"
#include "game/core/scene_objects.h"
#include "game/online/score_client.h"
#include "game/ui/all_languages.h"
#include "game/ui/language_text.h"

namespace {}  // namespace

void RecordPage::VisitHandles(engine::HandleVisitor& v) {
  v(messageBox);
  v(parentContent);
  v(panelWaiting);
  v(textTitle);
  v(textInfo);
  v(textNote);
  v(textNoContent);
  v(textApplyCancel);
  v(imageButApplyCancel);
}

void RecordPage::StartShowMessage(bool updateLanguages) {
  if (updateLanguages) UpdateLanguage();
  HandleFailLoad();
  const Slot slot = Record();
  // A saved record that no longer reads (an older game's, a damaged store) is dropped.
  if (!slot.use->empty() && !Readable(*slot.use)) {
    engine::Log("GAME", std::string("record page: the saved ") + slot.table + " record does not read; dropped",
                engine::LogLevel::Warn);
    slot.use->clear();
    slot.save();
  }
  if (slot.use->empty()) {
    StartFetch();
    return;
  }
  *slot.autoGet = false;
  ShowNoContent(false);
  SetActiveIfAny(parentContent, true);
  SetValueContent(*slot.use);
  SetButton(true);
  slot.reset();
}

void RecordPage::UpdateLanguage() {
  const Slot slot = Record();
  lang::SetLabel(textTitle, *slot.title);
  lang::SetLabel(textInfo, *slot.info, true);
  lang::SetLabel(textNote, *slot.note, true);
  lang::SetLabel(textNoContent, *slot.noContent);
  lang::SetLabel(textApplyCancel, slot.use->empty() ? AllLanguages::menuApply : AllLanguages::menuCancel);
}

void RecordPage::HandleFailLoad() {
  SetButton(false);
  onShow_ = false;
  SetActiveIfAny(parentContent, false);
  ShowNoContent(!fetching_);
  SetActiveIfAny(panelWaiting, fetching_);
}

void RecordPage::ShowNoContent(bool show) {
  if (engine::Text* text = textNoContent.Get()) text->GetObject().SetActive(show);
}

void RecordPage::SetButton(bool cancel) {
  showsCancel_ = cancel;
  lang::SetLabel(textApplyCancel, cancel ? AllLanguages::menuCancel : AllLanguages::menuApply);
  if (engine::Image* image = imageButApplyCancel.Get()) image->SetColor(cancel ? colorCancel : colorApply);
}

void RecordPage::TakeFetched() {
  const Slot slot = Record();
  if (slot.fresh->empty()) return;
  SetButton(true);
  *slot.use = *slot.fresh;
  onShow_ = false;
  slot.save();
  slot.reset();
  *slot.autoGet = false;
}

void RecordPage::StartFetch() {
  // The answer of the fetch in flight is the one to show; a second would only race it.
  if (fetching_) return;
  fetching_ = true;
  // The dropped or refused record does not stay on show under the wait.
  onShow_ = false;
  SetActiveIfAny(parentContent, false);
  SetActiveIfAny(panelWaiting, true);
  ShowNoContent(false);
  StartRoutine(Fetch());
}

engine::Routine RecordPage::Fetch() {
  const engine::FlagWhileRunning mark(fetching_);
  const Slot slot = Record();
  std::string answer;
  if (ScoreClient::HasServer()) {
    const engine::WebRequest::Fields fields = {{"table", slot.table}};
    engine::WebRequestRef request = engine::WebRequest::PostForm(ScoreClient::Url(*slot.link), fields);
    for (float waited = 0; !request->IsDone() && waited < maxTime; waited += requestTime) {
      co_await engine::WaitSeconds(requestTime);
    }
    co_await engine::WaitRequest(*request);
    if (request->Error().empty()) answer = request->Text();
  }
  fetching_ = false;
  SetActiveIfAny(panelWaiting, false);
  // Refused: nothing, "null", a text that does not read whole, or today's completed record again.
  if (answer.empty() || answer == "null" || !Readable(answer) || (!*slot.newDay && answer == *slot.old)) {
    HandleFailLoad();
    co_return;
  }
  // A record taken meanwhile (by a reset that found one) keeps the page as it is.
  if (!slot.use->empty()) co_return;
  *slot.fresh = answer;
  ShowNoContent(false);
  SetActiveIfAny(parentContent, true);
  SetValueContent(answer);
  SetButton(false);
  onShow_ = true;
  if (*slot.autoGet) TakeFetched();
}

void RecordPage::ButtonApplyCancelClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  const Slot slot = Record();
  if (showsCancel_) {
    // Dropped, not completed: the same record may be offered again at once.
    SetButton(false);
    onShow_ = false;
    slot.use->clear();
    slot.save();
    StartFetch();
    return;
  }
  if (onShow_) {
    TakeFetched();
    return;
  }
  slot.save();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  ClosePage();
}

void RecordPage::ButtonCloseClick() {
  Record().save();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  ClosePage();
}

void RecordPage::ClosePage() {
  engine::Object* box = messageBox.Get();
  if (!box) return;
  if (auto* animator = box->GetComponentPtr<engine::Animator>()) {
    animator->SetTrigger("TriClose");
  } else {
    box->SetActive(false);
  }
}

bool RecordPage::OnBackKey() {
  engine::Object* box = messageBox.Get();
  if (!box || !box->ActiveInHierarchy()) return false;
  if (const auto* animator = box->GetComponentPtr<engine::Animator>()) {
    if (animator->IsInState("Close")) return false;
  }
  ButtonCloseClick();
  return true;
}
