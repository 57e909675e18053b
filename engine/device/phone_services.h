// The phone services' share of the frame: one service-events slot for all of them (advertising,
// reminders, recording), each ticked in that fixed order, so events of one never overtake
// another's from the same frame.
#pragma once

namespace engine {

void InstallPhoneServices();
void UninstallPhoneServices();

}  // namespace engine
