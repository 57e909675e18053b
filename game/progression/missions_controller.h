// MissionsController: the missions page. A mission asks for a number of one kind of item in a
// single run and pays a reward; the page shows the item's icon and count and the reward's icon
// and amount. The shared fetch, Apply / Cancel and the auto-take are RecordPage's.
// Lifetime: a component on the main page's object, for the main scene.
#pragma once

#include "game/progression/record_page.h"

class MissionsController : public engine::ComponentT<MissionsController, RecordPage> {
 public:
  const char* TypeName() const override { return "MissionsController"; }
  static void RegisterMethods(engine::MethodTable<MissionsController>& t);
  void VisitHandles(engine::HandleVisitor& v) override;

  // Takes the fetched mission (the auto-take and Apply).
  void GetNewMissions() { TakeFetched(); }
  // The fetch: one form post, waited for across frames.
  void GetValueMissions() { StartFetch(); }
  void SetValueContent(const std::string& dataString) override;

  engine::Handle<engine::Image> iconRequire, iconResult;
  engine::Handle<engine::Text> numRequire, numResult;

 protected:
  Slot Record() const override;
  bool Readable(const std::string& text) const override;
};
