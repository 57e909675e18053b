// The air trail's coins and power-ups, and the pickup effects, built into the kept pool.
#include "content/world/air_items.h"

#include <array>
#include <string>

#include "content/track/piece_builder.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "game/core/modules.h"
#include "game/runner/high_items_controller.h"
#include "game/runner/item_information.h"
#include "game/ui/play_particle.h"

namespace content {
namespace {

using engine::Color;
using engine::Handle;
using engine::Object;

// The power-ups that may hang beside the trail. The jetpack and the hoverbike are offered only
// on a trampoline's jump (the controller leaves them out otherwise).
constexpr std::array<TypeItems, 6> kAirKinds = {TypeItems::sneaker, TypeItems::magnet,    TypeItems::jetpack,
                                                TypeItems::xpoint,  TypeItems::hoverbike, TypeItems::trampoline};

// A one-shot burst: nothing emitted over time, everything at the start, then quiet.
engine::ParticleSystem& Burst(Object& o, int count, float lifetime, float speed, float size, const Color& from,
                              const Color& to) {
  auto* ps = o.AddComponent<engine::ParticleSystem>();
  ps->loop = false;
  ps->playOnEnable = false;
  ps->duration = lifetime;
  ps->startLifetime = {lifetime * 0.6f, lifetime};
  ps->startSpeed = {speed * 0.5f, speed};
  ps->startSize = {size * 0.6f, size};
  ps->startColor = {from, to};
  ps->colorOverLifeStart = Color::White();
  ps->colorOverLifeEnd = {1, 1, 1, 0};
  ps->sizeOverLifeStart = 1.0f;
  ps->sizeOverLifeEnd = 0.2f;
  ps->emissionRate = 0;
  ps->bursts = {{0.0f, count}};
  ps->shape = engine::ParticleShape::Sphere;
  ps->shapeRadius = 0.3f;
  ps->space = engine::ParticleSpace::World;
  ps->maxParticles = count;
  ps->blend = engine::BlendMode::Additive;
  // Added to an active object it started at once, before it was told not to.
  ps->Stop();
  ps->Clear();
  return *ps;
}

// A pickup effect: a PlayParticle with its systems as children (the first one decides whether
// the effect still plays).
Handle<Object> PickupEffect(const char* name, Handle<Object> parent, const engine::AudioClipRef& sound, bool large) {
  Handle<Object> root = engine::CreateObject(name, parent);
  root->AddComponent<PlayParticle>()->audioPlay = sound;
  Handle<Object> flash = engine::CreateObject("Flash", root);
  Handle<Object> sparks = engine::CreateObject("Sparks", root);
  if (large) {
    // An item: a wide burst in the game's power-up colours, and a ring of white sparks.
    Burst(*flash, 24, 0.6f, 6.0f, 0.7f, {0.35f, 0.85f, 1.0f, 1}, {1.0f, 0.35f, 0.85f, 1});
    engine::ParticleSystem& ring = Burst(*sparks, 16, 0.45f, 9.0f, 0.25f, Color::White(), {1, 1, 0.7f, 1});
    ring.shapeRadius = 0.6f;
  } else {
    // A coin: a small bright gold pop.
    Burst(*flash, 10, 0.35f, 3.5f, 0.45f, {1.0f, 0.95f, 0.55f, 1}, {1.0f, 0.78f, 0.2f, 1});
    Burst(*sparks, 6, 0.3f, 6.0f, 0.18f, Color::White(), {1.0f, 0.9f, 0.5f, 1});
  }
  return root;
}

}  // namespace

HighItemsController* BuildAirItems(Handle<Object> poolOthers, const AirItemSounds& sounds) {
  Object* pool = poolOthers.Get();
  if (!pool) {
    engine::Log("CONTENT", "BuildAirItems: no pool object; the air trail stays empty", engine::LogLevel::Warn);
    return nullptr;
  }
  auto* high = pool->GetComponentPtr<HighItemsController>();
  if (!high) high = pool->AddComponent<HighItemsController>();

  high->listCoins.reserve(high->listCoins.size() + kAirCoins);
  for (int i = 0; i < kAirCoins; ++i) {
    Handle<Object> coin = MakeCoinObject(poolOthers, {0, 0, 0}, true);
    coin->SetActive(false);
    high->listCoins.push_back(coin);
  }
  for (TypeItems kind : kAirKinds) {
    for (int i = 0; i < kAirItemsPerKind; ++i) {
      Handle<Object> item = MakeItemObject(kind, poolOthers, {0, 0, 0});
      if (auto* info = item->GetComponentPtr<ItemInformation>()) info->heightItem = true;
      item->SetActive(false);
      high->listItems.push_back(item);
    }
  }
  for (int i = 0; i < kCoinSparkles; ++i) {
    // Hangs on the coin it greets (local space), a soft golden glitter.
    Handle<Object> sparkle = engine::CreateObject("CoinSparkle", poolOthers);
    engine::ParticleSystem& ps = Burst(*sparkle, 8, 0.5f, 1.5f, 0.35f, {1.0f, 0.9f, 0.4f, 1}, {1.0f, 1.0f, 0.8f, 1});
    ps.space = engine::ParticleSpace::Local;
    ps.shapeRadius = 0.5f;
    high->listParCoins.push_back(sparkle);
  }
  for (int i = 0; i < kCoinBursts; ++i) {
    high->listParEatCoins.push_back(PickupEffect("EatCoin", poolOthers, sounds.coin, false));
  }
  for (int i = 0; i < kItemBursts; ++i) {
    high->listParEatItems.push_back(PickupEffect("EatItem", poolOthers, sounds.item, true));
  }
  return high;
}

}  // namespace content
