// Start-up, loop and exit of the game process.
#include "app/game_app.h"

#include <cstdio>

#include "app/dump.h"
#include "content/content.h"
#include "engine/core/frame.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/platform/headless/headless_loop.h"
#include "engine/store/settings_store.h"

namespace app {

int RunGame(const CliOptions& o) {
  engine::SetLogLevel(o.logLevel);
  if (!o.headless) {
    std::printf("vexadrome: there is no renderer yet, so the game runs headless (Ctrl+C quits)\n");
    std::fflush(stdout);
  }

  engine::DeviceOptions device;
  device.dataDir = o.dataDir;
  device.language = o.language;
  device.screenWidth = o.width;
  device.screenHeight = o.height;
  engine::Device::Init(device);
  engine::Device::SetUnscaledClock([] { return engine::Time::UnscaledTimeSinceStart(); });
  engine::Settings().Open(engine::Device::DataDir());
  // Headless runs are reproducible: seed 0 unless told otherwise.
  engine::RandomSeed(o.seedGiven ? o.seed : 0);

  if (o.dumpEvery > 0) {
    double next = o.dumpEvery;
    engine::Frame::Hooks().capture = [next, every = o.dumpEvery, file = o.dumpFile]() mutable {
      double end = engine::Time::UnscaledTimeSinceStart() + engine::Time::UnscaledDeltaTime();
      while (end + 1e-9 >= next) {
        WriteDump(PeriodicDumpName(file, next));
        next += every;
      }
    };
  }

  content::RegisterAll();
  engine::Scenes::BuildFirst();

  engine::HeadlessLimits limits;
  limits.frames = o.frames;
  limits.seconds = o.seconds;
  limits.paceToRealTime = o.frames < 0 && o.seconds < 0;
  engine::RunHeadless(limits);

  // Orderly exit: what is queued for destruction goes, the store commits, the record is dumped.
  engine::World::Get().RunDestroyQueue();
  bool ok = true;
  if (!engine::Settings().Flush()) ok = false;
  if (!o.dumpFile.empty() && !WriteDump(o.dumpFile)) ok = false;
  engine::Settings().Close();
  return ok ? 0 : 1;
}

}  // namespace app
