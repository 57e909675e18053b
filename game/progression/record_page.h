// RecordPage: what the missions page and the challenge page share. Each shows the day's record
// fetched from the game's web server, lets the player take it (Apply) or drop the one taken
// (Cancel), and keeps the taken record in the save store. The first record fetched since launch,
// while nothing has been taken or shown as taken, is taken without asking. A record completed
// today is refused when the server offers it again the same day.
// The page component lives on the main page's object (so its fetch runs while the dialog is
// closed); `messageBox` is the dialog it opens and closes. Owns the one fetch in flight: a
// reset while it is pending does not start another, its answer is used.
// MissionsController and ChallengeController fill in which record, which fields of Modules, and
// how a record is shown.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class RecordPage : public engine::Component {
 public:
  void VisitHandles(engine::HandleVisitor& v) override;

  // The main page calls it with false at every return to the menu: a taken record is shown
  // (and prepared for the run), else the day's record is fetched.
  void StartShowMessage(bool updateLanguages);
  // The page's texts and fonts in the current language; the main page calls it before opening.
  void UpdateLanguage();
  void ButtonApplyCancelClick();
  void ButtonCloseClick();
  // The no-content state: the localised "no record" text and the Apply button.
  void HandleFailLoad();
  // Shows a record's fields in the page's widgets; the record text has been read whole before.
  virtual void SetValueContent(const std::string& dataString) = 0;
  // While the dialog shows and is not already closing, the back key closes it.
  bool OnBackKey() override;

  bool Fetching() const { return fetching_; }

  engine::Handle<engine::Object> messageBox;     // the dialog
  engine::Handle<engine::Object> parentContent;  // shown while a record is on show
  engine::Handle<engine::Object> panelWaiting;   // shown while the fetch is in flight
  engine::Handle<engine::Text> textTitle, textInfo, textNote, textNoContent, textApplyCancel;
  engine::Handle<engine::Image> imageButApplyCancel;
  engine::Color colorApply{0.30f, 0.78f, 0.35f, 1};
  engine::Color colorCancel{0.90f, 0.30f, 0.28f, 1};
  float requestTime = 0.1f;
  float maxTime = 10.0f;

 protected:
  // Which record a page is about: the fields of Modules it reads and writes.
  struct Slot {
    std::string* use;    // the record taken; empty = none
    std::string* fresh;  // the last record fetched
    std::string* old;    // the last record completed
    bool* newDay;        // a new calendar day began at this launch
    bool* autoGet;       // take the next fetched record without asking
    const std::string* link;
    const char* table;
    void (*save)();
    void (*reset)();
    // The page's texts: entries of the localisation table.
    const std::vector<std::string>* title;
    const std::vector<std::string>* info;
    const std::vector<std::string>* note;
    const std::vector<std::string>* noContent;
  };
  virtual Slot Record() const = 0;
  // True when `text` reads whole as this page's record.
  virtual bool Readable(const std::string& text) const = 0;
  // Takes the fetched record: saved, prepared for the run, shown with Cancel.
  void TakeFetched();
  void StartFetch();

 private:
  engine::Routine Fetch();
  void SetButton(bool cancel);
  void ShowNoContent(bool show);
  void ClosePage();
  bool fetching_ = false;
  bool showsCancel_ = false;
  // A fetched record is on show, waiting for Apply.
  bool onShow_ = false;
};
