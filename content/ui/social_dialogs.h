// The menu's share and invite dialogs: a header, the good on offer (the share's character, the
// invitation's coins), the note, the action button and a close key. Built hidden; the main page's
// share and invite keys open them and their components fill the texts.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace content {

struct SocialDialogView {
  engine::Handle<engine::Object> root;
  engine::Handle<engine::Text> textTitle, textNote, textButton;
  engine::Handle<engine::Button> buttonAction, buttonClose;
};

// "ShareFBBox" (invite false) or "InviteFBBox".
SocialDialogView BuildSocialDialog(bool invite, int language);

}  // namespace content
