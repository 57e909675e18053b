// The language-list dialog: a title, a scrolling column of rows (flag and the language's name in
// its own font) and a close button, driven by MessageListLanguage. Built hidden; whoever opens it
// shows it, calls StartShowMessage and sets "TriOpen" (the settings dialog's language button). A
// dim around the panel takes the touches the list does not; the pop runs on unscaled time.
#pragma once

#include "engine/core/handle.h"

namespace content {

// `parent` is the canvas it sits on; `settingBox` and `pauseBox` are redrawn after a choice.
engine::Handle<engine::Object> BuildLanguageListDialog(engine::Handle<engine::Object> parent,
                                                       engine::Handle<engine::Object> settingBox = {},
                                                       engine::Handle<engine::Object> pauseBox = {});

}  // namespace content
