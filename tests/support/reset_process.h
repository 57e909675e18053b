// ResetProcess(): every process-wide module of the engine and the game back to a fresh process,
// in one call. Fixtures (engine_test.h) run it before and after each test; a test that must wipe
// the process part-way (a table whose cases each start clean, a check that a cache outlives a
// reset) calls it too. The tests reset the engine through here and nowhere else, so a change to
// the engine's resets is a change to this file. The few tests that reset one part on purpose (a
// game restart that keeps the store, hooks cleared under a live clip player) say so where they do.
//
// Not reset: what has no reset and no test changes (the device's identifier, data folder and
// language, which Device::Init sets; the log level, which tests set and restore themselves), and
// the caches content keeps (they notice their templates died with the world and build again).
#pragma once

#include <optional>

#include "engine/ads/ad_service.h"
#include "engine/audio/audio.h"
#include "engine/core/frame.h"
#include "engine/core/internal/world_frame.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/device/location.h"
#include "engine/device/notification_service.h"
#include "engine/geo/geo_service.h"
#include "engine/input/input.h"
#include "engine/net/web.h"
#include "engine/physics/physics.h"
#include "engine/recording/recording_service.h"
#include "engine/render/internal/render_backend.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/social/social_service.h"
#include "engine/store/settings_store.h"
#include "engine/ui/ui.h"
#include "game/core/game_statics.h"

namespace vxtest {

// The order:
//  - The log sink first: a sink a test left behind may write into that test's locals, and taking
//    the world down logs.
//  - Then the world. Destroying every object runs OnDisable and OnDestroy, and those reach into
//    the other modules: colliders queue their last exit events in physics, sources stop their
//    voices, a request a routine held is aborted, components write the record, save, or ask for
//    a scene. So every module below is reset after the world has finished talking to it; before,
//    the leftovers would wait in it for the next test (physics would deliver exits to objects of
//    a test long gone). The world's own reset empties the timed calls and the routines too, after
//    its destroy queue has run.
//  - Last what the destruction leaves alone: the frame and its hooks, the clocks, the light, the
//    screen and date, the random generator.
inline void ResetProcess() {
  engine::SetLogSink({});

  engine::WorldFrame::Reset();

  engine::Physics::Reset();
  engine::AdService::Reset();
  engine::SocialService::Reset();
  engine::GeoService::Reset();
  engine::Location::Reset();
  engine::RecordingService::Reset();  // a recording's overlay is in the world, gone above
  engine::NotificationService::Reset();
  engine::Ui::Reset();
  engine::Input::Reset();
  engine::Audio::Reset();
  engine::Web::Shutdown();
  engine::Web::SetTimeoutsForTest(0, 0);
  engine::Web::SetLockstepDelivery(-1);
  engine::Settings().OpenInMemory();
  engine::Scenes::Clear();
  ResetGameStatics();

  engine::Frame::Hooks() = {};
  engine::Frame::Reset();
  engine::Time::Reset();
  engine::RenderSettings::Reset();
  // A live renderer turns the simulation on for as long as it lives (a suite may keep one open
  // across its tests); without one it is off, as a process starts.
  engine::ParticleSystem::SetSimulation(engine::CurrentRenderBackend() != nullptr);
  const engine::DeviceOptions fresh;  // the screen a device starts with
  engine::Device::SetScreenSize(fresh.screenWidth, fresh.screenHeight);
  engine::Device::PinNowForTest(std::nullopt);
  engine::Device::SetUnscaledClock({});
  engine::RandomSeed(0);
}

}  // namespace vxtest
