// The game's process-wide values back to how a process starts them: the record (Modules) at its
// defaults, and what the game keeps outside it — the localisation table's texts and the flag
// icons and fonts the loading scene hands it, the save cipher's key before the load binds it to
// the device, the two look-ups the playing hero lends the camera and the track, and the
// looks-only random stream.
// The game itself runs this once, implicitly, as the process starts; tests call it (through
// their process reset) so each starts as a fresh process would.
#pragma once

void ResetGameStatics();
