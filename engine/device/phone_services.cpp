// The phone services' tick, in the frame's service-events slot.
#include "engine/device/phone_services.h"

#include "engine/ads/ad_service.h"
#include "engine/core/frame.h"
#include "engine/device/notification_service.h"
#include "engine/recording/recording_service.h"

namespace engine {

void InstallPhoneServices() {
  Frame::Hooks().serviceEvents = [] {
    AdService::Get().Tick();
    NotificationService::Get().Tick();
    RecordingService::Tick();
  };
}

void UninstallPhoneServices() { Frame::Hooks().serviceEvents = nullptr; }

}  // namespace engine
