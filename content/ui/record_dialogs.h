// The main page's missions and challenge dialogs: the header, the one-line task ("Collect
// items"), a dark well holding what the day's record asks for (the mission's item and count, an
// arrow, the reward and its amount; the challenge's word in big gold type), or the "no record"
// label, or the waiting ring while the record is fetched; the longer note under it, the
// Apply / Cancel key whose face colour the page sets, and a close key.
// Builds objects only, hidden; the scene puts the page components on the main page's object and
// hands them these widgets. The scene owns every object made here.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace content {

struct RecordDialog {
  engine::Handle<engine::Object> root, parentContent, panelWaiting;
  engine::Handle<engine::Text> textTitle, textInfo, textNote, textNoContent, textApplyCancel;
  // The Apply / Cancel key's face: the page sets its colour, the rest of the key follows it.
  engine::Handle<engine::Image> imageButApplyCancel;
  engine::Handle<engine::Button> buttonApplyCancel, buttonClose;
};

struct MissionsDialog : RecordDialog {
  engine::Handle<engine::Image> iconRequire, iconResult;
  engine::Handle<engine::Text> numRequire, numResult;
};

struct ChallengeDialog : RecordDialog {
  engine::Handle<engine::Text> textValueText;
};

// "MissionsBox" and "ChallengeBox", in `language` until the page relabels them.
MissionsDialog BuildMissionsDialog(int language);
ChallengeDialog BuildChallengeDialog(int language);

}  // namespace content
