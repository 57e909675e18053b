// ChallengeController: the challenge page. A challenge asks for the letters of a word, in order,
// in a single run, and pays a reward drawn from a range at every run; the page shows the word.
// The shared fetch, Apply / Cancel and the auto-take are RecordPage's.
// Lifetime: a component on the main page's object, for the main scene.
#pragma once

#include "game/progression/record_page.h"

class ChallengeController : public engine::ComponentT<ChallengeController, RecordPage> {
 public:
  const char* TypeName() const override { return "ChallengeController"; }
  static void RegisterMethods(engine::MethodTable<ChallengeController>& t);
  void VisitHandles(engine::HandleVisitor& v) override;

  void GetNewChallenge() { TakeFetched(); }
  void GetValueChallenge() { StartFetch(); }
  void SetValueContent(const std::string& dataString) override;

  engine::Handle<engine::Text> textValueText;

 protected:
  Slot Record() const override;
  bool Readable(const std::string& text) const override;
};
