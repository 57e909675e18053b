// Start-up, loop and exit of the game process, on either backend.
#include "app/game_app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_bot.h"
#include "app/dump.h"
#include "app/local_server.h"
#include "content/content.h"
#include "content/track/track_data.h"
#include "engine/ads/ad_service.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_device.h"
#include "engine/core/frame.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/device/notification_service.h"
#include "engine/device/phone_services.h"
#include "engine/geo/geo_service.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/input_sdl.h"
#include "engine/net/web.h"
#include "engine/physics/physics.h"
#include "engine/platform/headless/headless_loop.h"
#include "engine/platform/sdl/screenshots.h"
#include "engine/platform/sdl/sdl_loop.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/recording/desktop_recording.h"
#include "engine/recording/recording_service.h"
#include "engine/render/gl/gl_frame_grabber.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/social/social_service.h"
#include "engine/store/settings_store.h"
#include "engine/ui/font.h"
#include "engine/ui/ui.h"
#include "game/core/modules.h"
#include "game/ui/all_languages.h"

namespace app {
namespace {

// The --input player lives as long as the process: the frame's input hook calls into it.
engine::InputScript& ScriptPlayer() {
  static engine::InputScript player;
  return player;
}

// The --autoplay bot, for the process as the script player is (its look is in the input hook).
autoplay::AutoplayBot& Bot() {
  static autoplay::AutoplayBot bot;
  return bot;
}

// The game's own web server, when no --server names one; stopped at the orderly exit.
LocalServer& OwnServer() {
  static LocalServer server;
  return server;
}

// Both of the game's hosts, the score server and the link server, are the one server; so is the
// geocoding host, the server's stand-in for the geocoding service (no key: it needs none). With
// no server at all the geocoding service answers from its own table.
void ConnectWebServer(const CliOptions& o) {
  const std::string host = o.serverUrl.empty() ? OwnServer().Start(engine::Device::DataDir()) : o.serverUrl;
  Modules::scoreServerHost = host;
  Modules::linkServerHost = host;
  engine::GeoService::Get().Configure(host, "");
}

// Services, content and the first scene; the same on both backends but for the screen size
// and the seed.
bool StartEngine(const CliOptions& o, int screenWidth, int screenHeight, uint64_t seed) {
  // The interface texts come from the translators' files: a broken file stops the game here,
  // naming the file and the entry, rather than showing holes later.
  const std::vector<std::string> languageErrors = AllLanguages::Build();
  for (const std::string& e : languageErrors) std::fprintf(stderr, "LANG: %s\n", e.c_str());
  if (!languageErrors.empty()) return false;
  // The same for the designers' track: a broken or unfair piece, or a scene list naming a piece
  // that is not there, is not played.
  const auto& trackErrors = content::Track().errors;
  for (const auto& e : trackErrors) std::fprintf(stderr, "TRACK: %s\n", e.Text().c_str());
  if (!trackErrors.empty()) return false;

  engine::DeviceOptions device;
  device.dataDir = o.dataDir;
  device.language = o.language;
  device.screenWidth = screenWidth;
  device.screenHeight = screenHeight;
  engine::Device::Init(device);
  engine::Device::SetUnscaledClock([] { return engine::Time::UnscaledTimeSinceStart(); });
  engine::Settings().Open(engine::Device::DataDir());
  engine::RandomSeed(seed);
  // Clips, animators and particle clocks run on both backends, so their state agrees; particle
  // motion is simulated only where drawn.
  engine::Physics::Install();
  // Each module takes its own slot of the frame (engine/core/frame.cpp has their order and why),
  // so the order of these lines does not matter. The bot feeds the script player, so its touches
  // take the script's path and fingers.
  ScriptPlayer().Load(o.inputEvents);
  if (o.autoplay) Bot().Install(ScriptPlayer());
  ScriptPlayer().InstallFrameHook();
  engine::Input::InstallFrameHook();
  // Touch routing, held touches, falling labels and the back key through the canvases; fonts are
  // found and opened now so the first text drawn does not wait on the font files.
  engine::Ui::InstallFrameHook();
  engine::Fonts::Preload();
  engine::Animation::Install();
  engine::ParticleSystem::InstallFrameHook();
  // Sound mixes on both backends: into the device when there is one, else into a buffer that is
  // dropped (or captured for --audio-out), so a machine without a sound card plays silently.
  engine::Audio::Install();
  if (!o.audioOut.empty()) engine::Audio::SetCaptureFile(o.audioOut);
  // Web requests are polled at the end of the services phase, never waited on; without network
  // they simply fail, and the game goes on.
  engine::Web::Install();
  ConnectWebServer(o);
  // The phone services (house ads, reminders, recording) are timed in the services phase, on
  // unscaled time; the reminders' schedule is read from the data folder now.
  engine::NotificationService::Get().Open(engine::Device::DataDir());
  engine::InstallPhoneServices();
  // The social network's local profile answers in its own slot, half a second after each call.
  engine::SocialService::InstallFrameHook();

  content::RegisterAll();
  engine::Scenes::BuildFirst();
  return true;
}

// The --dump-every capture (none without the flag).
std::function<void()> PeriodicDumps(const CliOptions& o) {
  if (o.dumpEvery <= 0) return nullptr;
  return [next = o.dumpEvery, every = o.dumpEvery, file = o.dumpFile]() mutable {
    double end = engine::Time::UnscaledTimeSinceStart() + engine::Time::UnscaledDeltaTime();
    while (end + 1e-9 >= next) {
      WriteDump(PeriodicDumpName(file, next));
      next += every;
    }
  };
}

// Orderly exit: what is queued for destruction goes, the store commits, the record is dumped.
int Finish(const CliOptions& o, bool ok) {
  if (o.autoplay) Bot().Finish();
  engine::Frame::RunDestroyQueue();
  engine::Frame::EndRoutines();                // a routine waiting on a request lets it go
  engine::Web::Shutdown();                     // what still runs ends aborted; curl is freed
  engine::NotificationService::Get().Close();  // the schedule's last write
  OwnServer().Stop();                          // after the game's requests: nothing waits on it
  if (!engine::Audio::Shutdown()) ok = false;  // writes --audio-out
  if (engine::GetLogLevel() == engine::LogLevel::Debug) {
    // Where the frames' time went, phase by phase, for a quick look without a profiler.
    const auto& total = engine::Frame::TotalPhaseSeconds();
    const double frames = static_cast<double>(std::max<int64_t>(1, engine::Time::FrameCount()));
    for (int i = 0; i < engine::kPhaseCount; ++i) {
      char line[96];
      std::snprintf(line, sizeof line, "phase %-12s %8.3f ms a frame", engine::PhaseName(static_cast<engine::Phase>(i)),
                    total[static_cast<size_t>(i)] * 1000.0 / frames);
      engine::Log("CORE", line, engine::LogLevel::Debug);
    }
  }
  // A store that cannot save has told the player once; the session itself still ended well.
  engine::Settings().Flush();
  if (!o.dumpFile.empty() && !WriteDump(o.dumpFile)) ok = false;
  engine::Settings().Close();
  return ok ? 0 : 1;
}

int RunHeadlessGame(const CliOptions& o) {
  if (!o.screenshots.empty()) engine::Log("APP", "--screenshot is skipped headless: nothing is drawn");
  if (!StartHeadlessGame(o)) return 1;
  engine::HeadlessLimits limits;
  limits.frames = o.frames;
  limits.seconds = o.seconds;
  limits.paceToRealTime = o.frames < 0 && o.seconds < 0;
  engine::RunHeadless(limits);
  return FinishHeadlessGame(o);
}

int RunDrawnGame(const CliOptions& o) {
  engine::SdlWindowOptions wo;
  if (o.geometryGiven) {
    wo.width = o.width;
    wo.height = o.height;
  }
  wo.fullscreen = o.fullscreen;
  wo.offscreen = o.offscreen;
  std::string error;
  std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::Open(wo, &error);
  if (!window) {
    std::fprintf(stderr, "vexadrome: %s; try --headless\n", error.c_str());
    return 1;
  }
  // Declared after the window, so it goes first, while its context still exists.
  engine::GlRenderer renderer;
  if (!renderer.Init(&error)) {
    std::fprintf(stderr, "vexadrome: the OpenGL ES 3 renderer cannot start (%s); try --headless\n", error.c_str());
    return 1;
  }
  int width = 0, height = 0;
  window->DrawableSize(width, height);
  const uint64_t clockSeed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  if (!StartEngine(o, width, height, o.seedGiven ? o.seed : clockSeed)) return 1;
  // Offscreen runs are for scripts and tests: they mix as a window would but open no device
  // (a machine without a sound card would only print the sound system's complaints).
  if (!o.offscreen) engine::Audio::SetDevice(engine::OpenSdlAudioDevice());

  // Recordings read the drawn frame back through pixel buffers; the service closes its clip
  // before the grabber and the context go (also when the process is told to end: SDL turns
  // SIGTERM and SIGINT into a quit).
  engine::GlFrameGrabber grabber;
  engine::RecordingService::Install(engine::DesktopRecording::Make(
      grabber, [&window](int& w, int& h) { window->DrawableSize(w, h); }, o.offscreen));

  engine::SdlLoop loop(*window, renderer);
  engine::InstallSdlKeyInput(loop);
  std::vector<engine::ScreenshotRequest> requests;
  for (const ScreenshotFlag& s : o.screenshots) requests.push_back({s.seconds, s.file});
  engine::Screenshots shots(renderer, std::move(requests));
  engine::Frame::Hooks().capture = [&shots, &window, dumps = PeriodicDumps(o)] {
    if (dumps) dumps();
    if (shots.Pending()) {
      int w = 0, h = 0;
      window->DrawableSize(w, h);
      shots.Capture(w, h);
    }
    engine::RecordingService::Get().Capture();
  };

  engine::SdlRunLimits limits;
  limits.frames = o.frames;
  limits.seconds = o.seconds;
  loop.Run(limits);
  const bool shotsOk = shots.Finish();
  engine::Frame::Hooks().capture = nullptr;
  engine::RecordingService::Install(nullptr);  // the clip is closed and written to its end
  return Finish(o, shotsOk);
}

}  // namespace

bool StartHeadlessGame(const CliOptions& o) {
  // Headless runs are reproducible: seed 0 unless told otherwise, and every web reply handed
  // over a tenth of a simulated second after its request, however long the server took.
  engine::Web::SetLockstepDelivery(0.1);
  if (!StartEngine(o, o.width, o.height, o.seedGiven ? o.seed : 0)) return false;
  engine::Frame::Hooks().capture = PeriodicDumps(o);
  return true;
}

int FinishHeadlessGame(const CliOptions& o) { return Finish(o, true); }

int RunGame(const CliOptions& o) {
  engine::SetLogLevel(o.logLevel);
  return o.headless ? RunHeadlessGame(o) : RunDrawnGame(o);
}

}  // namespace app
