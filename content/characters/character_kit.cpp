// Character models: jointed low-poly figures, one mesh per bone with the colour in the vertices,
// hoverboards, the chaser and the police car. Proportions come from the body layouts, looks
// (colours, hair, hats, what they carry) from each hero's entry below.
#include "content/characters/character_kit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/characters/hero_clips.h"
#include "content/characters/rig.h"
#include "content/world/mesh_parts.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

namespace content {
namespace {

using parts::Box;
using parts::Finish;

using engine::Color;
using engine::Handle;
using engine::Mesh;
using engine::MeshRef;
using engine::Object;
using engine::Trs;
using engine::Vector2;
using engine::Vector3;
using rig::BodyLayout;
namespace shapes = engine::shapes;
using namespace rig;  // bone names

constexpr float kPi = 3.14159265f;

// ---- Body layouts ----------------------------------------------------------------------------

// thigh, shin, ankle, foot, hipHalf, pelvis, spine, chest, neck, head, shoulderHalf, upperArm,
// lowerArm, hand, torsoWidth, torsoDepth, hipWidth, limb
// clang-format off
const std::array<BodyLayout, 8> kBodies = {{
    {"N01", 0.44f, 0.42f, 0.08f, 0.27f, 0.11f, 0.12f, 0.24f, 0.30f, 0.08f, 0.33f, 0.27f, 0.32f, 0.28f, 0.11f, 0.46f, 0.26f, 0.36f, 0.13f},
    {"N02", 0.46f, 0.44f, 0.07f, 0.24f, 0.10f, 0.12f, 0.22f, 0.27f, 0.09f, 0.32f, 0.23f, 0.31f, 0.27f, 0.10f, 0.38f, 0.22f, 0.36f, 0.11f},
    {"N03", 0.48f, 0.46f, 0.07f, 0.25f, 0.10f, 0.11f, 0.23f, 0.28f, 0.09f, 0.30f, 0.24f, 0.33f, 0.29f, 0.10f, 0.40f, 0.22f, 0.34f, 0.11f},
    {"N04", 0.38f, 0.36f, 0.08f, 0.27f, 0.13f, 0.13f, 0.25f, 0.32f, 0.07f, 0.38f, 0.29f, 0.30f, 0.26f, 0.12f, 0.52f, 0.30f, 0.42f, 0.15f},
    {"N05", 0.47f, 0.46f, 0.07f, 0.26f, 0.10f, 0.11f, 0.25f, 0.31f, 0.10f, 0.28f, 0.30f, 0.35f, 0.30f, 0.11f, 0.50f, 0.24f, 0.32f, 0.12f},
    {"N06", 0.40f, 0.38f, 0.08f, 0.28f, 0.14f, 0.14f, 0.27f, 0.32f, 0.07f, 0.33f, 0.30f, 0.30f, 0.27f, 0.12f, 0.56f, 0.36f, 0.46f, 0.16f},
    {"N07", 0.42f, 0.40f, 0.07f, 0.24f, 0.10f, 0.12f, 0.23f, 0.27f, 0.08f, 0.36f, 0.23f, 0.30f, 0.26f, 0.10f, 0.38f, 0.22f, 0.36f, 0.11f},
    {"P01", 0.43f, 0.41f, 0.08f, 0.28f, 0.13f, 0.14f, 0.27f, 0.33f, 0.08f, 0.31f, 0.31f, 0.33f, 0.29f, 0.12f, 0.56f, 0.34f, 0.44f, 0.15f},
}};
// clang-format on

const BodyLayout& Body(std::string_view code) {
  for (const BodyLayout& b : kBodies) {
    if (b.codeBody == code) return b;
  }
  return kBodies.front();
}

// ---- Looks -----------------------------------------------------------------------------------

enum class Hair { Short, Ponytail, Braids, Spiky, Nemes, Mohawk, Puffs, Police };
// Headband and FeatherBand share one branch in HeadMesh: the same band round the head, then a
// hanging tail for the first or two feathers for the second.
enum class Hat { None, CapBack, Headband, FeatherBand, PoliceCap, Visor };
// The carried thing is modelled into the Back bone's mesh. With None that bone gets no mesh.
enum class Carry { None, Backpack, Guitar, Wings };

struct Look {
  Color skin, hair, top, sleeve, forearm, pants, shin, shoe, accent;
  Hair hairStyle;
  Hat hat;
  Carry carry;
  bool headphones = false;
  bool glasses = false;
  bool skirt = false;   // a short skirt over the hips
  bool collar = false;  // a gold collar on the chest
  bool belt = false;
  bool mustache = false;
};

Color Shade(const Color& c, float k) {
  return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

// Also used as a marker: FigureMeshes compares the shoe colour with this exact value, so a white
// typed in with other numbers would get a white sole instead of an accent one.
const Color kWhite{0.96f, 0.96f, 0.94f, 1};
const Color kDark{0.16f, 0.16f, 0.2f, 1};
const Color kEyeDark{0.1f, 0.1f, 0.14f, 1};

// One row of the hero table. codeBody has to match a layout in kBodies, otherwise Body falls back
// to N01.
struct HeroEntry {
  const char* id;
  const char* name;
  const char* codeBody;
  float cost;
  Look look;
};

// Built once, on the first call, and kept for the run. A hero's position becomes its noteHero in
// BuildCharacterTemplates, so reordering the rows renumbers the heroes even though their ids stay
// the same.
const std::vector<HeroEntry>& HeroEntries() {
  static const std::vector<HeroEntry> entries = [] {
    std::vector<HeroEntry> e;
    Look max{};
    max.skin = {0.98f, 0.78f, 0.62f, 1};
    max.hair = {0.55f, 0.33f, 0.16f, 1};
    max.top = {0.2f, 0.72f, 0.38f, 1};
    // These assignments copy the colour as it is at that moment, so top and skin have to be set on
    // earlier lines. A sleeve from the top and a forearm from the skin together read as a short
    // sleeve.
    max.sleeve = max.top;
    max.forearm = max.skin;
    max.pants = {0.22f, 0.4f, 0.78f, 1};
    max.shin = max.pants;
    max.shoe = {0.92f, 0.2f, 0.2f, 1};
    max.accent = {0.95f, 0.25f, 0.2f, 1};
    max.hairStyle = Hair::Short;
    max.hat = Hat::CapBack;
    max.carry = Carry::Backpack;
    e.push_back({"001", "Max", "N01", 0, max});

    Look stella{};
    stella.skin = {0.9f, 0.66f, 0.5f, 1};
    stella.hair = {0.32f, 0.17f, 0.1f, 1};
    stella.top = {0.62f, 0.32f, 0.86f, 1};
    // Bare arms. Without the collar flag they get no arm bands.
    stella.sleeve = stella.skin;
    stella.forearm = stella.skin;
    stella.pants = {0.18f, 0.2f, 0.32f, 1};
    stella.shin = {0.18f, 0.2f, 0.32f, 1};
    // The shared constant makes the sole and the stripe take the pink accent, since white parts
    // would vanish on a white shoe.
    stella.shoe = kWhite;
    stella.accent = {1.0f, 0.45f, 0.7f, 1};
    stella.hairStyle = Hair::Ponytail;
    stella.hat = Hat::None;
    stella.carry = Carry::None;
    stella.headphones = true;
    e.push_back({"002", "Stella", "N02", 8000, stella});

    Look tadita{};
    tadita.skin = {0.78f, 0.52f, 0.36f, 1};
    tadita.hair = {0.1f, 0.08f, 0.08f, 1};
    tadita.top = {0.15f, 0.7f, 0.72f, 1};
    tadita.sleeve = tadita.top;
    tadita.forearm = tadita.skin;
    tadita.pants = {0.64f, 0.4f, 0.22f, 1};
    // Bare shins without a skirt make FigureMeshes add the wider trouser piece round the upper
    // half of the thigh.
    tadita.shin = tadita.skin;
    tadita.shoe = {0.72f, 0.5f, 0.3f, 1};
    tadita.accent = {0.95f, 0.55f, 0.15f, 1};
    tadita.hairStyle = Hair::Braids;
    tadita.hat = Hat::FeatherBand;
    tadita.carry = Carry::None;
    e.push_back({"003", "Tadita", "N03", 12000, tadita});

    Look akio{};
    akio.skin = {0.98f, 0.82f, 0.66f, 1};
    akio.hair = {0.08f, 0.08f, 0.1f, 1};
    akio.top = {0.97f, 0.97f, 0.95f, 1};
    akio.sleeve = akio.top;
    akio.forearm = akio.top;
    akio.pants = {0.97f, 0.97f, 0.95f, 1};
    akio.shin = akio.pants;
    akio.shoe = {0.2f, 0.2f, 0.24f, 1};
    akio.accent = {0.9f, 0.15f, 0.18f, 1};
    akio.hairStyle = Hair::Spiky;
    akio.hat = Hat::Headband;
    akio.carry = Carry::None;
    akio.belt = true;
    e.push_back({"004", "Akio", "N04", 15000, akio});

    Look runubis{};
    runubis.skin = {0.55f, 0.36f, 0.24f, 1};
    runubis.hair = {0.2f, 0.3f, 0.75f, 1};
    runubis.top = runubis.skin;
    runubis.sleeve = runubis.skin;
    runubis.forearm = runubis.skin;
    runubis.pants = {0.97f, 0.95f, 0.86f, 1};
    runubis.shin = runubis.skin;
    runubis.shoe = {0.95f, 0.75f, 0.2f, 1};
    runubis.accent = {0.98f, 0.78f, 0.18f, 1};
    runubis.hairStyle = Hair::Nemes;
    runubis.hat = Hat::None;
    runubis.carry = Carry::Wings;
    // The skirt turns the thighs to skin colour, and the pants colour goes to the skirt itself and
    // the hips.
    runubis.skirt = true;
    // Together with the bare sleeves above, this also adds the gold bands on the upper and lower
    // arms.
    runubis.collar = true;
    e.push_back({"005", "Runubis", "N05", 20000, runubis});

    Look rock{};
    rock.skin = {0.96f, 0.76f, 0.64f, 1};
    rock.hair = {0.72f, 0.2f, 0.85f, 1};
    rock.top = {0.14f, 0.14f, 0.17f, 1};
    rock.sleeve = rock.top;
    rock.forearm = rock.skin;
    rock.pants = {0.25f, 0.28f, 0.36f, 1};
    rock.shin = rock.pants;
    rock.shoe = {0.14f, 0.14f, 0.16f, 1};
    rock.accent = {0.95f, 0.3f, 0.2f, 1};
    rock.hairStyle = Hair::Mohawk;
    rock.hat = Hat::None;
    rock.carry = Carry::Guitar;
    rock.glasses = true;
    e.push_back({"006", "RockStar", "N06", 25000, rock});

    Look kiki{};
    kiki.skin = {0.45f, 0.29f, 0.2f, 1};
    kiki.hair = {0.12f, 0.08f, 0.06f, 1};
    kiki.top = {1.0f, 0.42f, 0.68f, 1};
    kiki.sleeve = kiki.top;
    kiki.forearm = kiki.skin;
    kiki.pants = {0.99f, 0.82f, 0.2f, 1};
    kiki.shin = kiki.skin;
    kiki.shoe = {0.3f, 0.75f, 0.95f, 1};
    kiki.accent = {0.3f, 0.9f, 0.95f, 1};
    kiki.hairStyle = Hair::Puffs;
    kiki.hat = Hat::Visor;
    kiki.carry = Carry::None;
    kiki.skirt = true;
    // With the Puffs hair the lenses come out pink instead of dark.
    kiki.glasses = true;
    e.push_back({"007", "Kiki", "N07", 30000, kiki});
    return e;
  }();
  return entries;
}

// Kept out of HeroEntries, so the chaser does not become one of the hero templates. The Police
// hair style brings the badge, the shirt buttons, the white neck and the cuffs.
Look PoliceLook() {
  Look p{};
  p.skin = {0.96f, 0.78f, 0.64f, 1};
  p.hair = {0.35f, 0.24f, 0.16f, 1};
  p.top = {0.2f, 0.3f, 0.62f, 1};
  p.sleeve = p.top;
  p.forearm = p.top;
  p.pants = {0.13f, 0.17f, 0.34f, 1};
  p.shin = p.pants;
  p.shoe = {0.1f, 0.1f, 0.12f, 1};
  p.accent = {0.98f, 0.82f, 0.25f, 1};
  p.hairStyle = Hair::Police;
  p.hat = Hat::PoliceCap;
  p.carry = Carry::None;
  p.belt = true;
  p.mustache = true;
  return p;
}

// ---- Mesh helpers ----------------------------------------------------------------------------

const CharacterMaterials& Mats() { return SharedCharacterMaterials(); }

// Builds the shape at the origin and bakes the placement into the vertices it appends. A whole
// bone therefore ends up as one mesh, with no object or transform of its own for each part.
void Bevel(Mesh& m, const Vector3& size, float bevel, const Vector3& at, const Color& c,
           const Vector3& euler = {0, 0, 0}) {
  m.Append(*shapes::BevelBox(size, bevel, c), Trs(at, euler));
}
// The cylinder stands along y until turned: the headphone cups and the car's wheels pass a 90
// degree turn about z to lay it along x.
void Cyl(Mesh& m, float r, float h, int seg, const Vector3& at, const Color& c, const Vector3& euler = {0, 0, 0}) {
  m.Append(*shapes::Cylinder(r, h, seg, c), Trs(at, euler));
}
// Eight by five segments keep the sphere as faceted as the boxes around it.
void Ball(Mesh& m, float r, const Vector3& at, const Color& c, const Vector3& scale = {1, 1, 1}) {
  m.Append(*shapes::Sphere(r, 8, 5, c), Trs(at, {0, 0, 0}, scale));
}

// The head, in the Head bone's space (the neck joint at the origin, the face towards +z).
void HeadMesh(Mesh& m, const BodyLayout& b, const Look& look) {
  const float h = b.headSize, w = h * 0.9f, d = h * 0.9f;
  const float cy = h * 0.52f;
  Bevel(m, {w, h, d}, h * 0.16f, {0, cy, 0}, look.skin);
  // Face: eyes with a glint, brows, nose, a smile, ears.
  const float fz = d * 0.5f;
  for (float s : {-1.0f, 1.0f}) {
    Box(m, {w * 0.2f, h * 0.2f, 0.02f}, {s * w * 0.2f, cy + h * 0.05f, fz + 0.005f}, kWhite);
    Box(m, {w * 0.11f, h * 0.14f, 0.02f}, {s * w * 0.19f, cy + h * 0.03f, fz + 0.015f}, kEyeDark);
    Box(m, {w * 0.04f, h * 0.04f, 0.02f}, {s * w * 0.17f, cy + h * 0.07f, fz + 0.025f}, kWhite);
    Box(m, {w * 0.22f, h * 0.04f, 0.02f}, {s * w * 0.2f, cy + h * 0.2f, fz + 0.005f}, Shade(look.hair, 0.8f));
    Box(m, {0.04f, h * 0.22f, h * 0.16f}, {s * (w * 0.5f + 0.015f), cy, 0}, Shade(look.skin, 0.92f));
  }
  Box(m, {w * 0.12f, h * 0.12f, 0.06f}, {0, cy - h * 0.07f, fz + 0.02f}, Shade(look.skin, 0.9f));
  Box(m, {w * 0.3f, h * 0.05f, 0.02f}, {0, cy - h * 0.24f, fz + 0.005f}, {0.62f, 0.22f, 0.24f, 1});
  if (look.mustache) Box(m, {w * 0.42f, h * 0.07f, 0.04f}, {0, cy - h * 0.16f, fz + 0.02f}, look.hair);
  if (look.glasses) {
    const Color lens = look.hairStyle == Hair::Puffs ? Color{1.0f, 0.45f, 0.75f, 1} : Color{0.08f, 0.08f, 0.12f, 1};
    for (float s : {-1.0f, 1.0f})
      Box(m, {w * 0.3f, h * 0.2f, 0.03f}, {s * w * 0.2f, cy + h * 0.05f, fz + 0.035f}, lens);
    Box(m, {w * 0.9f, h * 0.04f, 0.03f}, {0, cy + h * 0.12f, fz + 0.035f}, Shade(lens, 0.6f));
  }
  const Color hair = look.hair;
  const float top = cy + h * 0.5f;
  switch (look.hairStyle) {
    case Hair::Short:
      Bevel(m, {w * 1.04f, h * 0.28f, d * 1.04f}, 0.04f, {0, top - h * 0.1f, -0.01f}, hair);
      Box(m, {w * 1.04f, h * 0.45f, d * 0.3f}, {0, cy + h * 0.1f, -d * 0.38f}, hair);
      break;
    case Hair::Ponytail:
      Bevel(m, {w * 1.06f, h * 0.3f, d * 1.06f}, 0.04f, {0, top - h * 0.1f, -0.01f}, hair);
      Box(m, {w * 1.06f, h * 0.7f, d * 0.34f}, {0, cy, -d * 0.38f}, hair);
      Bevel(m, {h * 0.26f, h * 0.7f, h * 0.26f}, 0.05f, {0, cy - h * 0.05f, -d * 0.7f}, hair, {-25, 0, 0});
      Box(m, {h * 0.3f, h * 0.1f, h * 0.3f}, {0, top - h * 0.12f, -d * 0.58f}, look.accent);
      break;
    case Hair::Braids:
      Bevel(m, {w * 1.06f, h * 0.24f, d * 1.06f}, 0.04f, {0, top - h * 0.08f, -0.01f}, hair);
      Box(m, {w * 1.06f, h * 0.6f, d * 0.32f}, {0, cy + h * 0.05f, -d * 0.38f}, hair);
      for (float s : {-1.0f, 1.0f}) {
        Bevel(m, {h * 0.16f, h * 1.1f, h * 0.16f}, 0.03f, {s * w * 0.56f, cy - h * 0.45f, -d * 0.1f}, hair);
        Box(m, {h * 0.19f, h * 0.08f, h * 0.19f}, {s * w * 0.56f, cy - h * 0.95f, -d * 0.1f}, look.accent);
      }
      break;
    case Hair::Spiky:
      Bevel(m, {w * 1.04f, h * 0.26f, d * 1.04f}, 0.03f, {0, top - h * 0.08f, -0.01f}, hair);
      for (int i = 0; i < 5; ++i) {
        const float x = (static_cast<float>(i) - 2.0f) * w * 0.22f;
        m.Append(*shapes::Cone(h * 0.14f, h * 0.36f, 4, hair), Trs({x, top + h * 0.12f, -0.02f}, {-15, 0, -x * 60.0f}));
      }
      Box(m, {w * 1.04f, h * 0.4f, d * 0.3f}, {0, cy + h * 0.1f, -d * 0.38f}, hair);
      break;
    case Hair::Nemes: {
      // A striped royal head cloth falling to the shoulders.
      const Color gold = look.accent;
      Bevel(m, {w * 1.12f, h * 0.34f, d * 1.1f}, 0.04f, {0, top - h * 0.1f, -0.01f}, hair);
      for (int i = 0; i < 3; ++i)
        Box(m, {w * 1.14f, h * 0.05f, d * 1.12f}, {0, top - h * (0.02f + 0.1f * static_cast<float>(i)), -0.01f}, gold);
      for (float s : {-1.0f, 1.0f}) {
        Box(m, {w * 0.24f, h * 1.1f, d * 0.5f}, {s * w * 0.6f, cy - h * 0.3f, -d * 0.05f}, hair);
        for (int i = 0; i < 4; ++i)
          Box(m, {w * 0.25f, h * 0.05f, d * 0.51f},
              {s * w * 0.6f, cy - h * (0.1f + 0.22f * static_cast<float>(i)), -d * 0.05f}, gold);
      }
      Box(m, {w * 1.1f, h * 0.9f, d * 0.3f}, {0, cy - h * 0.1f, -d * 0.42f}, hair);
      Box(m, {h * 0.12f, h * 0.2f, h * 0.1f}, {0, top, d * 0.45f}, gold);
      break;
    }
    case Hair::Mohawk:
      Box(m, {w * 1.02f, h * 0.1f, d * 1.02f}, {0, top - h * 0.04f, 0}, Shade(look.skin, 0.9f));
      for (int i = 0; i < 5; ++i) {
        const float z = (static_cast<float>(i) - 2.0f) * d * 0.22f;
        m.Append(*shapes::Cone(h * 0.14f, h * 0.5f, 4, hair),
                 Trs({0, top + h * 0.2f, z}, {z * 90.0f, 0, 0}, {0.6f, 1, 1.4f}));
      }
      break;
    case Hair::Puffs:
      Bevel(m, {w * 1.06f, h * 0.3f, d * 1.06f}, 0.05f, {0, top - h * 0.1f, -0.01f}, hair);
      Box(m, {w * 1.06f, h * 0.5f, d * 0.32f}, {0, cy + h * 0.1f, -d * 0.38f}, hair);
      for (float s : {-1.0f, 1.0f}) Ball(m, h * 0.3f, {s * w * 0.55f, top + h * 0.05f, -d * 0.05f}, hair);
      break;
    case Hair::Police:
      Box(m, {w * 1.04f, h * 0.4f, d * 0.3f}, {0, cy + h * 0.05f, -d * 0.38f}, hair);
      for (float s : {-1.0f, 1.0f})
        Box(m, {0.03f, h * 0.3f, d * 0.4f}, {s * w * 0.51f, cy + h * 0.1f, -d * 0.15f}, hair);
      break;
  }
  switch (look.hat) {
    case Hat::None: break;
    case Hat::CapBack:
      Bevel(m, {w * 1.1f, h * 0.3f, d * 1.1f}, 0.05f, {0, top - h * 0.02f, 0}, look.accent);
      Box(m, {w * 0.8f, 0.04f, d * 0.5f}, {0, top - h * 0.12f, -d * 0.75f}, Shade(look.accent, 0.8f));
      Box(m, {w * 0.25f, h * 0.12f, 0.02f}, {0, top, d * 0.56f}, kWhite);
      break;
    case Hat::Headband:
    case Hat::FeatherBand:
      Box(m, {w * 1.08f, h * 0.12f, d * 1.08f}, {0, cy + h * 0.3f, 0}, look.accent);
      if (look.hat == Hat::Headband) {
        Box(m, {h * 0.08f, h * 0.4f, 0.03f}, {w * 0.15f, cy + h * 0.12f, -d * 0.56f}, look.accent, {0, 0, 25});
      } else {
        m.Append(*shapes::Cone(h * 0.08f, h * 0.55f, 4, kWhite),
                 Trs({w * 0.25f, top + h * 0.1f, -d * 0.45f}, {-20, 0, -15}, {1, 1, 0.4f}));
        m.Append(*shapes::Cone(h * 0.05f, h * 0.2f, 4, look.accent),
                 Trs({w * 0.3f, top + h * 0.32f, -d * 0.52f}, {-20, 0, -15}));
      }
      break;
    case Hat::PoliceCap:
      Cyl(m, w * 0.6f, h * 0.26f, 10, {0, top + h * 0.02f, 0}, Shade(look.top, 0.75f));
      Box(m, {w * 1.16f, h * 0.1f, d * 1.16f}, {0, top - h * 0.08f, 0}, kDark);
      Box(m, {w * 0.9f, 0.04f, d * 0.45f}, {0, top - h * 0.12f, d * 0.72f}, kDark, {-10, 0, 0});
      Box(m, {h * 0.16f, h * 0.16f, 0.03f}, {0, top + h * 0.02f, w * 0.62f}, look.accent);
      break;
    case Hat::Visor:
      Box(m, {w * 1.1f, h * 0.1f, d * 1.1f}, {0, cy + h * 0.3f, 0}, look.accent);
      Box(m, {w * 0.9f, 0.04f, d * 0.5f}, {0, cy + h * 0.27f, d * 0.72f}, look.accent, {-8, 0, 0});
      break;
  }
  if (look.headphones) {
    const Color band = look.accent;
    Box(m, {w * 1.16f, h * 0.08f, h * 0.12f}, {0, top + h * 0.04f, 0}, band);
    for (float s : {-1.0f, 1.0f}) {
      Box(m, {0.05f, h * 0.5f, h * 0.1f}, {s * w * 0.56f, cy + h * 0.25f, 0}, band);
      Cyl(m, h * 0.17f, 0.08f, 10, {s * (w * 0.5f + 0.04f), cy, 0}, Shade(band, 0.7f), {0, 0, 90});
    }
  }
}

// Indexed by bone. A slot stays null when its bone has no geometry, and BuildFigure then creates
// no mesh object for it.
struct BoneMeshes {
  std::array<MeshRef, kBoneCount> mesh{};
};

BoneMeshes FigureMeshes(const BodyLayout& b, const Look& look) {
  std::array<Mesh, kBoneCount> m{};
  const float limb = b.limb;
  // Hips: the pelvis in the trousers' colour, a belt, a skirt for some.
  Bevel(m[kHips], {b.hipWidth, 0.24f, b.torsoDepth * 0.9f}, 0.05f, {0, 0.03f, 0}, look.pants);
  if (look.belt) {
    const Color belt = look.hairStyle == Hair::Spiky ? kDark : Color{0.2f, 0.16f, 0.12f, 1};
    Box(m[kHips], {b.hipWidth * 1.04f, 0.07f, b.torsoDepth * 0.94f}, {0, 0.12f, 0}, belt);
    Box(m[kHips], {0.08f, 0.06f, 0.02f}, {0, 0.12f, b.torsoDepth * 0.48f}, look.accent);
  }
  if (look.skirt) {
    m[kHips].Append(*shapes::Cone(b.hipWidth * 0.78f, 0.34f, 8, look.pants),
                    Trs({0, -0.02f, 0}, {0, 22.5f, 0}, {1, 1, 0.85f}));
    Box(m[kHips], {b.hipWidth * 1.02f, 0.06f, b.torsoDepth * 0.92f}, {0, 0.13f, 0}, look.accent);
  }
  // Spine and chest: the top.
  Bevel(m[kSpine], {b.torsoWidth * 0.86f, b.spine + 0.06f, b.torsoDepth * 0.92f}, 0.05f, {0, b.spine * 0.5f, 0},
        look.top);
  Bevel(m[kChest], {b.torsoWidth, b.chest + 0.02f, b.torsoDepth}, 0.07f, {0, b.chest * 0.5f, 0}, look.top);
  const float front = b.torsoDepth * 0.5f + 0.005f;
  if (look.hairStyle == Hair::Short) {
    // A big number on the shirt.
    Box(m[kChest], {b.torsoWidth * 0.5f, 0.05f, 0.02f}, {0, b.chest * 0.6f, front}, kWhite);
    Box(m[kChest], {0.05f, b.chest * 0.45f, 0.02f}, {0, b.chest * 0.4f, front}, kWhite);
  } else if (look.hairStyle == Hair::Spiky) {
    // The wrap of a martial-arts jacket.
    Box(m[kChest], {0.06f, b.chest * 1.0f, 0.02f}, {0.02f, b.chest * 0.5f, front}, Shade(look.top, 0.82f), {0, 0, -28});
  } else if (look.hairStyle == Hair::Police) {
    Box(m[kChest], {0.08f, 0.1f, 0.02f}, {-b.torsoWidth * 0.22f, b.chest * 0.66f, front}, look.accent);
    for (float y : {0.25f, 0.5f, 0.75f}) Box(m[kChest], {0.03f, 0.03f, 0.02f}, {0, b.chest * y, front}, kWhite);
    Box(m[kChest], {b.torsoWidth * 0.9f, 0.05f, 0.02f}, {0, b.chest * 0.98f, front}, Shade(look.top, 0.7f));
  } else if (look.hairStyle == Hair::Mohawk) {
    // An open jacket over a red shirt.
    Box(m[kChest], {b.torsoWidth * 0.34f, b.chest * 0.96f, 0.02f}, {0, b.chest * 0.5f, front}, look.accent);
    Box(m[kChest], {b.torsoWidth * 0.12f, b.torsoWidth * 0.12f, 0.02f}, {0, b.chest * 0.55f, front + 0.01f}, kWhite,
        {0, 0, 45});
  } else if (look.hairStyle == Hair::Braids) {
    for (float y : {0.3f, 0.55f})
      Box(m[kChest], {b.torsoWidth * 1.01f, 0.04f, b.torsoDepth * 1.01f}, {0, b.chest * y, 0}, look.accent);
  } else if (look.hairStyle == Hair::Puffs || look.hairStyle == Hair::Ponytail) {
    // clang-format off
    m[kChest].Append(*shapes::Extrude({{0, 0.07f}, {0.02f, 0.02f}, {0.07f, 0.02f}, {0.03f, -0.01f}, {0.045f, -0.06f}, {0, -0.03f},
                                       {-0.045f, -0.06f}, {-0.03f, -0.01f}, {-0.07f, 0.02f}, {-0.02f, 0.02f}},
                                      0.02f, look.hairStyle == Hair::Puffs ? kWhite : look.accent),
                     Trs({0, b.chest * 0.55f, front}, {0, 0, 0}, {1.5f, 1.5f, 1}));
    // clang-format on
  }
  if (look.collar) {
    for (int i = 0; i < 3; ++i) {
      const float y = b.chest * (0.92f - 0.1f * static_cast<float>(i));
      Box(m[kChest], {b.torsoWidth * (0.8f - 0.12f * static_cast<float>(i)), 0.05f, 0.03f}, {0, y, front},
          i == 1 ? Color{0.2f, 0.4f, 0.85f, 1} : look.accent);
    }
  }
  // Neck and head.
  Box(m[kNeck], {0.11f, b.neck + 0.06f, 0.11f}, {0, b.neck * 0.5f, 0},
      look.hairStyle == Hair::Police ? kWhite : look.skin);
  HeadMesh(m[kHead], b, look);
  // Arms.
  for (int side : {0, 1}) {
    const int upper = side ? kUpperArmR : kUpperArmL, lower = side ? kLowerArmR : kLowerArmL,
              hand = side ? kHandR : kHandL;
    Bevel(m[upper], {limb * 1.05f, b.upperArm + 0.06f, limb * 1.05f}, 0.03f, {0, -b.upperArm * 0.5f + 0.02f, 0},
          look.sleeve);
    Bevel(m[lower], {limb * 0.86f, b.lowerArm + 0.02f, limb * 0.86f}, 0.025f, {0, -b.lowerArm * 0.5f, 0}, look.forearm);
    if (look.sleeve == look.skin && look.collar) {
      Box(m[upper], {limb * 1.12f, 0.05f, limb * 1.12f}, {0, -b.upperArm * 0.3f, 0}, look.accent);
      Box(m[lower], {limb * 0.95f, 0.07f, limb * 0.95f}, {0, -b.lowerArm * 0.85f, 0}, look.accent);
    }
    if (look.hairStyle == Hair::Police)
      Box(m[lower], {limb * 0.9f, 0.04f, limb * 0.9f}, {0, -b.lowerArm * 0.9f, 0}, kWhite);
    Bevel(m[hand], {limb * 0.9f, b.hand, limb * 0.55f}, 0.025f, {0, -b.hand * 0.5f, 0.01f}, look.skin);
    Box(m[hand], {limb * 0.3f, b.hand * 0.55f, limb * 0.3f}, {0, -b.hand * 0.35f, limb * 0.35f},
        Shade(look.skin, 0.95f));
  }
  // Legs.
  for (int side : {0, 1}) {
    const int upper = side ? kUpperLegR : kUpperLegL, lower = side ? kLowerLegR : kLowerLegL,
              foot = side ? kFootR : kFootL;
    const Color thigh = look.skirt ? look.skin : look.pants;
    Bevel(m[upper], {limb * 1.3f, b.thigh + 0.06f, limb * 1.3f}, 0.04f, {0, -b.thigh * 0.5f, 0}, thigh);
    Bevel(m[lower], {limb * 1.08f, b.shin + 0.04f, limb * 1.08f}, 0.035f, {0, -b.shin * 0.5f, 0}, look.shin);
    if (look.shin == look.skin && !look.skirt) {
      Box(m[upper], {limb * 1.36f, b.thigh * 0.5f, limb * 1.36f}, {0, -b.thigh * 0.25f, 0}, look.pants);
    }
    // Shoes: upper, white sole, a stripe.
    const float heel = -b.footLength / 3.0f;
    const float len = b.footLength;
    Bevel(m[foot], {limb * 1.15f, b.ankle + 0.05f, len}, 0.03f,
          {0, -b.ankle + (b.ankle + 0.05f) * 0.5f, heel + len * 0.5f}, look.shoe);
    Box(m[foot], {limb * 1.2f, 0.035f, len * 1.02f}, {0, -b.ankle + 0.0175f, heel + len * 0.5f},
        look.shoe == kWhite ? look.accent : kWhite);
    Box(m[foot], {limb * 1.18f, 0.03f, len * 0.4f}, {0, -b.ankle * 0.3f, heel + len * 0.45f},
        look.shoe == kWhite ? look.accent : Shade(look.shoe, 1.35f));
  }
  // What they carry on the back.
  switch (look.carry) {
    case Carry::None: break;
    case Carry::Backpack:
      Bevel(m[kBack], {b.torsoWidth * 0.7f, b.chest * 1.05f, 0.2f}, 0.05f, {0, 0, -0.1f}, {0.98f, 0.8f, 0.15f, 1});
      Box(m[kBack], {b.torsoWidth * 0.5f, b.chest * 0.4f, 0.06f}, {0, -b.chest * 0.2f, -0.22f},
          {0.95f, 0.55f, 0.12f, 1});
      break;
    case Carry::Guitar: {
      const Color wood{0.86f, 0.36f, 0.14f, 1};
      m[kBack].Append(*shapes::Sphere(0.2f, 8, 4, wood), Trs({0.05f, -0.2f, -0.1f}, {0, 0, 20}, {1, 1.2f, 0.35f}));
      Box(m[kBack], {0.06f, 0.65f, 0.04f}, {-0.06f, 0.25f, -0.1f}, {0.3f, 0.2f, 0.12f, 1}, {0, 0, 20});
      Box(m[kBack], {0.12f, 0.1f, 0.05f}, {-0.17f, 0.56f, -0.1f}, kDark, {0, 0, 20});
      break;
    }
    case Carry::Wings:
      for (float s : {-1.0f, 1.0f}) {
        m[kBack].Append(
            *shapes::Extrude({{0, 0}, {0.45f, 0.2f}, {0.6f, 0.05f}, {0.5f, -0.1f}, {0.3f, -0.2f}, {0.05f, -0.15f}},
                             0.03f, look.accent),
            Trs({s * 0.06f, 0.05f, -0.06f}, {0, 0, 0}, {s, 1, 1}));
      }
      break;
  }
  BoneMeshes out;
  for (int i = 0; i < kBoneCount; ++i) {
    if (!m[static_cast<size_t>(i)].vertices.empty())
      out.mesh[static_cast<size_t>(i)] = Finish(std::move(m[static_cast<size_t>(i)]));
  }
  return out;
}

// ---- Figure templates ------------------------------------------------------------------------

void SetLayerTree(Object& o, int layer) {
  // Walks the whole tree below the object, but reaches only what is attached at the time of the
  // call, which is why BuildHero calls it after its last child.
  o.SetLayer(layer);
  for (Object* c : o.ChildrenView()) SetLayerTree(*c, layer);
}

// The turned bones take their angles straight from the pose. The hips and the board also need
// positions, which Place works out from the layout and the pose together. Those are written after
// the loop, so the placed hip rotation is the one that stands.
void ApplyPose(const std::array<Handle<Object>, kBoneCount>& bones, const BodyLayout& body, const Pose& pose) {
  const Placed placed = Place(body, pose);
  for (int b = 0; b < kTurnedBones; ++b) {
    bones[static_cast<size_t>(b)]->SetLocalEulerAngles(pose.rot[static_cast<size_t>(b)]);
  }
  bones[kHips]->SetLocalRotation(placed.hipsRot);
  bones[kHips]->SetLocalPosition(placed.hips);
  bones[kBoard]->SetLocalPosition(placed.board);
  bones[kBoard]->SetLocalRotation(placed.boardRot);
}

// What BuildFigure hands back for finishing. The model pointer does not own the component, which
// belongs to the root object, so it is for use while building only.
struct Figure {
  Handle<Object> root;
  CharacterModel* model = nullptr;
};

// Root, bones, meshes, clip player, shadow and the model record; the caller adds what only
// heroes have (collider, body, ray points).
Figure BuildFigure(const std::string& name, const BodyLayout& body, const Look& look, const ClipSetRef& clips) {
  // The root is a template in the world. The steps below depend on each other: bones come before
  // meshes and pose, and the clip player before the model record that refers to it.
  Figure f;
  f.root = engine::World::Get().CreateTemplate(name);
  std::array<Handle<Object>, kBoneCount> bones{};
  for (int b = 0; b < kBoneCount; ++b) {
    // The parent's handle is read from the array being filled, so the rig has to number a parent
    // below its children. A negative parent means the figure's root.
    const int parent = BoneParent(b);
    bones[static_cast<size_t>(b)] =
        engine::CreateObject(std::string(BoneName(b)), parent < 0 ? f.root : bones[static_cast<size_t>(parent)]);
    bones[static_cast<size_t>(b)]->SetLocalPosition(BoneOffset(body, b));
  }
  const BoneMeshes meshes = FigureMeshes(body, look);
  for (int b = 0; b < kBoneCount; ++b) {
    if (!meshes.mesh[static_cast<size_t>(b)]) continue;
    // Meshes hang on a child of the bone with "Mesh" added to its name, so the bone objects have
    // names of their own and carry only the transform that poses turn.
    Handle<Object> part = engine::CreateObject(std::string(BoneName(b)) + "Mesh", bones[static_cast<size_t>(b)]);
    part->AddComponent<engine::MeshRenderer>(meshes.mesh[static_cast<size_t>(b)], Mats().body);
  }
  // The shadow hangs from the root and not from a bone, so bending limbs do not move it. It is
  // raised 0.03 to keep it off the ground's surface. N01 gets 0.46 * 2.4 = 1.10 across and 0.26 *
  // 3.6 = 0.94 along.
  Handle<Object> shadow = engine::CreateObject("Shadow", f.root);
  shadow->SetLocalPosition({0, 0.03f, 0});
  shadow->SetLocalScale({body.torsoWidth * 2.4f, 1, body.torsoDepth * 3.6f});
  shadow->AddComponent<engine::BlobShadow>();

  // The clip set must not be null, as it is read here without a check.
  auto* player = f.root->AddComponent<engine::ClipPlayer>();
  for (const engine::ClipRef& clip : clips->All()) player->AddClip(clip);
  // Written into the template itself, so the figure already stands before a clip plays; with bone
  // offsets alone the joints would have no pose.
  ApplyPose(bones, body, clips::StandPose());

  f.model = f.root->AddComponent<CharacterModel>();
  // The body code goes with the figure so that items can find the setup made for it; SetupsOnBone
  // writes the same codes. The hero id is left for the caller to fill in.
  f.model->codeBody = std::string(body.codeBody);
  f.model->nameHero = name;
  f.model->boneBoard = bones[kBoard];
  f.model->boneBack = bones[kBack];
  f.model->shadow = shadow;
  f.model->aniHero = engine::HandleOf(player);
  f.model->clips = clips;
  return f;
}

// Clips depend on the body layout and not on the look, so heroes with the same body code share one
// set. The cache lasts for the run: when templates have to be built again, their clips are found
// here. The transparent comparison lets the code be looked up without making a string first.
ClipSetRef CachedHeroClips(const BodyLayout& body) {
  static std::map<std::string, ClipSetRef, std::less<>> cache;
  auto it = cache.find(body.codeBody);
  if (it != cache.end()) return it->second;
  ClipSetRef set = clips::HeroClips(body);
  cache.emplace(std::string(body.codeBody), set);
  return set;
}

HeroTemplate BuildHero(const HeroEntry& entry, int index) {
  const BodyLayout& body = Body(entry.codeBody);
  HeroTemplate out;
  out.idHero = entry.id;
  out.codeBody = entry.codeBody;
  out.name = entry.name;
  out.costHero = entry.cost;
  // The zero-based position in the hero table, so Max is 0 and Kiki is 6.
  out.noteHero = index;
  out.clips = CachedHeroClips(body);
  Figure f = BuildFigure(entry.name, body, entry.look, out.clips);
  out.prefab = f.root;

  Handle<Object> ray = engine::CreateObject("pointCheckRay", f.root);
  ray->SetLocalPosition({0, kHeroCheckRayHeight, 0});
  // Left at the root's origin, that is, between the soles.
  Handle<Object> show = engine::CreateObject("pointShowHero", f.root);
  Handle<Object> collider = engine::CreateObject("myCollider", f.root);
  // A unit box scaled to the standing body, bottom on the soles: the roll's half height is 1 m,
  // under the 1.25 m gap of the high barrier.
  collider->SetLocalPosition({0, kHeroColliderHeight * 0.5f, 0});
  // The box collider keeps its unit size and gets its real one from this scale. Raising it by half
  // the height puts its bottom at y = 0, so a new height has to change the position and the scale
  // together.
  collider->SetLocalScale({kHeroColliderWidth, kHeroColliderHeight, kHeroColliderDepth});
  collider->AddComponent<engine::BoxCollider>();
  // The body sits on the root while the box is on a child, so physics moves the whole figure.
  auto* bodyComp = f.root->AddComponent<engine::Body>();
  bodyComp->interpolate = true;
  // Physics may move the hero across and up or down, but not along z and not turn it, so a
  // collision cannot tip the figure over or push it along the track.
  bodyComp->constraints = engine::kFreezeRotation | engine::kFreezePositionZ;

  // Completes the record that BuildFigure began; the chaser gets none of these points and no
  // collider.
  f.model->idHero = entry.id;
  f.model->pointCheckRay = ray;
  f.model->pointShowHero = show;
  f.model->myCollider = collider;
  SetLayerTree(*f.root, kHeroLayer);
  return out;
}

// ---- Boards ----------------------------------------------------------------------------------

enum class Shape { Round, Pointed, SplitTail, Guitar, Wide, Shell };

// One row of the board table. Length runs along z and width along x once the mesh is built.
struct BoardEntry {
  const char* name;
  Shape shape;
  float length, width;
  Color deck, trim, pad;
  float cost;
  // Read only in the Round and Wide branch of BoardMesh; with other shapes the flag has no effect.
  bool ears = false;
};

// BuildBoard derives the id from the position in this list. A board put in the middle would shift
// the ids of those after it, so new ones belong at the end if existing ids are to keep their
// meaning.
const std::vector<BoardEntry>& BoardEntries() {
  // clang-format off
  static const std::vector<BoardEntry> entries = {
      {"Tourister2000", Shape::Round, 1.5f, 0.5f, {0.2f, 0.55f, 0.95f, 1}, kWhite, {0.4f, 0.95f, 1.0f, 1}, 0},
      {"OutspaceSL", Shape::Pointed, 1.45f, 0.46f, {0.45f, 0.25f, 0.8f, 1}, {0.99f, 0.85f, 0.2f, 1}, {0.8f, 0.5f, 1.0f, 1}, 6000},
      {"SplitexGForce", Shape::SplitTail, 1.35f, 0.44f, {0.9f, 0.18f, 0.2f, 1}, kDark, {1.0f, 0.6f, 0.3f, 1}, 8000},
      {"Speedster", Shape::Pointed, 1.6f, 0.52f, {0.99f, 0.8f, 0.12f, 1}, {0.92f, 0.28f, 0.12f, 1}, {1.0f, 0.9f, 0.4f, 1}, 10000},
      {"ImpedusMagnus", Shape::Wide, 1.62f, 0.6f, {0.25f, 0.72f, 0.32f, 1}, {0.1f, 0.3f, 0.15f, 1}, {0.5f, 1.0f, 0.5f, 1}, 12000},
      {"HunnyBunny", Shape::Round, 1.55f, 0.5f, {1.0f, 0.6f, 0.78f, 1}, kWhite, {1.0f, 0.8f, 0.9f, 1}, 12000, true},
      {"RockGuitar", Shape::Guitar, 1.75f, 0.48f, {0.86f, 0.38f, 0.14f, 1}, {0.25f, 0.16f, 0.1f, 1}, {1.0f, 0.5f, 0.2f, 1}, 15000},
      {"GoldWingsOfHorus", Shape::Pointed, 1.6f, 0.56f, {0.98f, 0.78f, 0.2f, 1}, {0.2f, 0.35f, 0.85f, 1}, {1.0f, 0.95f, 0.6f, 1}, 20000},
      {"Kareta", Shape::Shell, 1.5f, 0.8f, {0.45f, 0.55f, 0.25f, 1}, {0.7f, 0.52f, 0.25f, 1}, {0.5f, 1.0f, 0.8f, 1}, 20000},
      {"TurboGXSport", Shape::Wide, 1.6f, 0.9f, {0.95f, 0.95f, 0.95f, 1}, {0.9f, 0.15f, 0.15f, 1}, {1.0f, 0.4f, 0.3f, 1}, 25000},
  };
  // clang-format on
  return entries;
}

// The deck's outline seen from above: x across, y along the board (nose at +y).
std::vector<Vector2> Outline(const BoardEntry& e) {
  std::vector<Vector2> out;
  const float hl = e.length * 0.5f, hw = e.width * 0.5f;
  auto arc = [&](Vector2 c, float rx, float ry, float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
      const float a = (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) * kPi / 180.0f;
      out.emplace_back(c.x + std::cos(a) * rx, c.y + std::sin(a) * ry);
    }
  };
  switch (e.shape) {
    case Shape::Round:
    case Shape::Wide:
      arc({0, hl - hw}, hw, hw, 0, 180, 8);
      arc({0, -hl + hw}, hw, hw, 180, 360, 8);
      break;
    case Shape::Pointed:
      out = {{0, hl},          {-hw * 0.6f, hl * 0.55f}, {-hw, 0}, {-hw, -hl * 0.7f},      {-hw * 0.6f, -hl},
             {hw * 0.6f, -hl}, {hw, -hl * 0.7f},         {hw, 0},  {hw * 0.6f, hl * 0.55f}};
      break;
    case Shape::SplitTail:
      arc({0, hl - hw}, hw, hw, 0, 180, 8);
      out.insert(out.end(), {{-hw, -hl}, {-hw * 0.3f, -hl}, {0, -hl * 0.7f}, {hw * 0.3f, -hl}, {hw, -hl}});
      break;
    case Shape::Guitar:
      // A guitar's body at the tail, its neck towards the nose.
      arc({0, -hl * 0.45f}, hw, hl * 0.55f, 90, 270, 8);
      out.pop_back();
      arc({0, -hl * 0.45f}, hw, hl * 0.55f, 270, 450, 8);
      out.pop_back();
      out.insert(out.begin(), {{hw * 0.22f, hl}, {-hw * 0.22f, hl}});
      out.insert(out.begin() + 2, Vector2(-hw * 0.22f, hl * 0.1f));
      out.emplace_back(hw * 0.22f, hl * 0.1f);
      break;
    case Shape::Shell:
      for (int i = 0; i < 6; ++i) {
        const float a = (90.0f + 60.0f * static_cast<float>(i)) * kPi / 180.0f;
        out.emplace_back(std::cos(a) * hw, std::sin(a) * hl);
      }
      break;
  }
  return out;
}

MeshRef BoardMesh(const BoardEntry& e) {
  Mesh m;
  const float thick = 0.09f;
  // The outline lies in x-y; turned so its y runs along +z and the top face is y = 0.
  m.Append(*shapes::Extrude(Outline(e), thick, e.deck), Trs({0, -thick * 0.5f, 0}, {90, 0, 0}, {1, 1, 1}));
  m.Append(*shapes::Extrude(Outline(e), 0.03f, e.trim), Trs({0, -thick - 0.015f, 0}, {90, 0, 0}, {0.92f, 0.92f, 1}));
  const float hl = e.length * 0.5f;
  const float top = 0.004f;
  switch (e.shape) {
    case Shape::Round:
    case Shape::Wide:
      Box(m, {e.width * 0.18f, 0.01f, e.length * 0.8f}, {0, top, 0}, e.trim);
      if (e.ears) {
        // Long ears laid back from the nose, no higher than the deck.
        for (float s : {-1.0f, 1.0f})
          Bevel(m, {0.1f, 0.05f, 0.34f}, 0.02f, {s * 0.1f, -0.03f, hl + 0.12f}, kWhite, {0, s * 18.0f, 0});
      }
      break;
    case Shape::Pointed:
      for (float z : {-0.3f, 0.0f, 0.3f}) Box(m, {e.width * 0.7f, 0.01f, 0.06f}, {0, top, z * e.length * 0.6f}, e.trim);
      for (float s : {-1.0f, 1.0f}) {
        m.Append(*shapes::Extrude({{0, 0}, {0.22f, -0.1f}, {0.05f, -0.35f}}, 0.03f, e.trim),
                 Trs({s * e.width * 0.48f, -thick * 0.5f, -hl * 0.5f}, {90, 0, 0}, {s, 1, 1}));
      }
      break;
    case Shape::SplitTail:
      Box(m, {0.06f, 0.01f, e.length * 0.7f}, {-e.width * 0.2f, top, 0.05f}, e.trim);
      Box(m, {0.06f, 0.01f, e.length * 0.7f}, {e.width * 0.2f, top, 0.05f}, e.trim);
      break;
    case Shape::Guitar:
      for (float x : {-0.06f, -0.02f, 0.02f, 0.06f}) Box(m, {0.012f, 0.012f, e.length * 0.8f}, {x, top, 0.05f}, kWhite);
      Cyl(m, 0.09f, 0.012f, 10, {0, top, -hl * 0.45f}, e.trim);
      break;
    case Shape::Shell:
      for (int i = 0; i < 5; ++i) {
        const float z = (static_cast<float>(i) - 2.0f) * e.length * 0.16f;
        Cyl(m, e.width * 0.14f, 0.012f, 6, {(i % 2 ? 0.12f : -0.12f) * e.width, top, z}, e.trim);
      }
      break;
  }
  // Glowing hover pads underneath.
  for (float z : {-hl * 0.55f, hl * 0.55f})
    Cyl(m, std::min(0.16f, e.width * 0.32f), 0.05f, 10, {0, -thick - 0.05f, z}, e.pad);
  return Finish(std::move(m));
}

BoardTemplate BuildBoard(const BoardEntry& e, int index) {
  BoardTemplate out;
  std::string id = std::to_string(index + 1);
  // Pads with zeros to three digits: index 0 gives "1" and then "001", index 9 gives "010". The
  // min keeps the unsigned subtraction from wrapping round if an id ever had more than three
  // digits.
  id.insert(0, 3 - std::min<size_t>(3, id.size()), '0');
  out.idSkis = id;
  out.name = e.name;
  out.costSkis = e.cost;
  out.noteSkis = index;
  // The record and the prefab use the same mesh, which is built once here.
  out.mesh = BoardMesh(e);
  out.material = Mats().body;
  out.prefab = engine::World::Get().CreateTemplate(std::string("Skis") + id);
  out.prefab->AddComponent<engine::MeshRenderer>(out.mesh, out.material);
  auto* setups = out.prefab->AddComponent<ItemAddHero>();
  // One setup for each body code, so the board can be attached to the Board bone of whichever
  // figure rides it.
  setups->listSetup = SetupsOnBone("Board");
  return out;
}

// ---- Police car ------------------------------------------------------------------------------

MeshRef CarBody() {
  Mesh m;
  // The car stands on y = 0 with its middle at the origin and its front towards +z, where the pale
  // lamps are; the red ones are at the back.
  const Color white = kWhite, black{0.12f, 0.12f, 0.15f, 1}, glass{0.25f, 0.38f, 0.55f, 1};
  // Black hood and boot, white doors, a blue stripe.
  Bevel(m, {1.9f, 0.7f, 4.4f}, 0.18f, {0, 0.75f, 0}, black);
  // Overlapping layers are widened in small steps, 1.9 for the shell, 1.94 for the doors and 1.98
  // for the stripe, so each shows 0.02 outside the one beneath.
  Bevel(m, {1.94f, 0.62f, 2.3f}, 0.12f, {0, 0.78f, -0.1f}, white);
  Box(m, {1.98f, 0.12f, 2.0f}, {0, 0.75f, -0.1f}, {0.2f, 0.35f, 0.85f, 1});
  Bevel(m, {1.7f, 0.62f, 2.2f}, 0.2f, {0, 1.4f, -0.25f}, white);
  for (float s : {-1.0f, 1.0f}) {
    Box(m, {0.02f, 0.42f, 0.9f}, {s * 0.86f, 1.42f, 0.25f}, glass);
    Box(m, {0.02f, 0.42f, 0.8f}, {s * 0.86f, 1.42f, -0.75f}, glass);
  }
  // The negative angle leans the windscreen's top back towards the cabin; the rear window gets a
  // positive one for the same effect.
  Box(m, {1.5f, 0.45f, 0.02f}, {0, 1.42f, 0.86f}, glass, {-18, 0, 0});
  Box(m, {1.5f, 0.4f, 0.02f}, {0, 1.42f, -1.36f}, glass, {20, 0, 0});
  // Lamps, grille, bumpers.
  for (float s : {-1.0f, 1.0f}) {
    Box(m, {0.36f, 0.16f, 0.04f}, {s * 0.66f, 0.85f, 2.2f}, {1.0f, 0.96f, 0.75f, 1});
    Box(m, {0.36f, 0.14f, 0.04f}, {s * 0.66f, 0.85f, -2.2f}, {0.9f, 0.15f, 0.15f, 1});
  }
  Box(m, {0.8f, 0.16f, 0.04f}, {0, 0.7f, 2.21f}, {0.3f, 0.3f, 0.33f, 1});
  Box(m, {2.0f, 0.16f, 0.2f}, {0, 0.45f, 2.2f}, {0.35f, 0.35f, 0.38f, 1});
  Box(m, {2.0f, 0.16f, 0.2f}, {0, 0.45f, -2.2f}, {0.35f, 0.35f, 0.38f, 1});
  // Wheels.
  for (float z : {-1.4f, 1.4f}) {
    for (float s : {-1.0f, 1.0f}) {
      // Radius and height of the centre are both 0.36, so the tyre just touches the ground. The
      // hub cap is 0.02 longer and shows 0.01 on either side.
      Cyl(m, 0.36f, 0.26f, 10, {s * 0.86f, 0.36f, z}, {0.12f, 0.12f, 0.12f, 1}, {0, 0, 90});
      Cyl(m, 0.2f, 0.28f, 8, {s * 0.86f, 0.36f, z}, {0.7f, 0.7f, 0.74f, 1}, {0, 0, 90});
    }
  }
  // The light bar's housing.
  Box(m, {1.2f, 0.1f, 0.32f}, {0, 1.76f, -0.25f}, {0.2f, 0.2f, 0.22f, 1});
  return Finish(std::move(m));
}

// Kept apart from the car's body, because each lamp is switched on and off by itself and uses the
// glow material.
MeshRef Lamp(const Color& c) {
  Mesh m;
  Bevel(m, {0.5f, 0.18f, 0.28f}, 0.05f, {0, 0, 0}, c);
  return Finish(std::move(m));
}

// ---- The cache -------------------------------------------------------------------------------

struct Kit {
  std::vector<HeroTemplate> heroes;
  std::vector<BoardTemplate> boards;
  ChaserTemplate chaser;
  Handle<Object> car;
};
// Shared by the four template builders, each of which fills only its own part on its first call.
// Nothing clears it from outside: a builder tests its stored prefab handle and builds again when
// that no longer holds an object. There is no lock, so the builders must not run on several
// threads at once.
Kit& Cache() {
  static Kit kit;
  return kit;
}
}  // namespace

// Shows the visitor each of the model's object and component handles. A handle field added to the
// class has to be added here too, or the visitor will miss it. The clip set is a shared asset and
// no handle, so it is left out.
void CharacterModel::VisitHandles(engine::HandleVisitor& v) {
  v(pointCheckRay);
  v(pointShowHero);
  v(myCollider);
  v(boneBoard);
  v(boneBack);
  v(shadow);
  v(aniHero);
}

void LightBarBlink::Update() {
  clock_ += engine::Time::DeltaTime();
  // A full cycle lasts two periods, lampA in the first half and lampB in the second. With a period
  // of 0.25 and the clock at 0.3, fmod(0.3, 0.5) is 0.3, which is not below 0.25, so lampB is lit.
  const bool first = std::fmod(clock_, period * 2.0f) < period;
  // A lamp that is gone is skipped, and SetActive is called only when the state really changes and
  // not on each frame.
  if (Object* a = lampA.Get(); a && a->ActiveSelf() != first) a->SetActive(first);
  // lampB must be the opposite of first, so it needs a change exactly when its state equals first.
  if (Object* b = lampB.Get(); b && b->ActiveSelf() == first) b->SetActive(!first);
}

// In table order and including the chaser's P01, so the list is longer than the list of heroes.
std::vector<std::string> BodyCodes() {
  std::vector<std::string> out;
  for (const BodyLayout& b : kBodies) out.emplace_back(b.codeBody);
  return out;
}

// Repeats one bone and one local transform for each body in kBodies, so an item fits the heroes
// and the chaser alike, and a new layout is covered without further work. The bone name is stored
// as given and not checked against the rig.
std::vector<SetupItemBody> SetupsOnBone(std::string_view bone, const Vector3& localPoint, const Vector3& localAngle,
                                        const Vector3& localScale) {
  std::vector<SetupItemBody> out;
  for (const BodyLayout& b : kBodies) {
    SetupItemBody s;
    s.codeBody = std::string(b.codeBody);
    s.nameBoneAdd = std::string(bone);
    s.localPoint = localPoint;
    s.localAngle = localAngle;
    s.localScale = localScale;
    out.push_back(std::move(s));
  }
  return out;
}

// Returns the cached list itself. Building it again clears and refills the same vector, so
// references to its elements from an earlier call do not survive a rebuild; holding on to the
// prefab handle or copying the entry avoids this.
const std::vector<HeroTemplate>& BuildCharacterTemplates() {
  Kit& kit = Cache();
  // The empty test has to come first, since front() on an empty vector is undefined. The first
  // prefab speaks for the whole list, because the heroes are built together.
  if (!kit.heroes.empty() && kit.heroes.front().prefab) return kit.heroes;
  kit.heroes.clear();
  int index = 0;
  for (const HeroEntry& entry : HeroEntries()) kit.heroes.push_back(BuildHero(entry, index++));
  return kit.heroes;
}

// Works like BuildCharacterTemplates: the first prefab decides whether the list is still usable,
// and the index passed on becomes both the id and noteSkis.
const std::vector<BoardTemplate>& BuildBoardTemplates() {
  Kit& kit = Cache();
  if (!kit.boards.empty() && kit.boards.front().prefab) return kit.boards;
  kit.boards.clear();
  int index = 0;
  for (const BoardEntry& entry : BoardEntries()) kit.boards.push_back(BuildBoard(entry, index++));
  return kit.boards;
}

const ChaserTemplate& BuildChaserTemplate() {
  Kit& kit = Cache();
  if (kit.chaser.prefab) return kit.chaser;
  // Static, so a chaser built again reuses its clips. They are made apart from the heroes' cache
  // because the chaser has a clip set of its own.
  static const ClipSetRef clips = clips::ChaserClips(Body("P01"));
  Figure f = BuildFigure("PoliceChaser", Body("P01"), PoliceLook(), clips);
  // The chaser has no row in the hero table, so its body code serves as its id.
  f.model->idHero = "P01";
  kit.chaser.prefab = f.root;
  kit.chaser.clips = clips;
  return kit.chaser;
}

Handle<Object> BuildPoliceCarTemplate() {
  Kit& kit = Cache();
  if (kit.car) return kit.car;
  // The three meshes outlive the template, so building the car again creates only objects and
  // components.
  static const MeshRef body = CarBody();
  static const MeshRef red = Lamp({1.0f, 0.15f, 0.15f, 1});
  static const MeshRef blue = Lamp({0.2f, 0.45f, 1.0f, 1});
  Handle<Object> car = engine::World::Get().CreateTemplate("PoliceCar");
  Handle<Object> shell = engine::CreateObject("CarBody", car);
  shell->AddComponent<engine::MeshRenderer>(body, Mats().body);
  Handle<Object> lampRed = engine::CreateObject("LampRed", car);
  // The lamp is 0.18 high and centred at 1.88, so its underside at 1.79 is sunk 0.02 into the
  // light bar's housing, whose top is at 1.81.
  lampRed->SetLocalPosition({-0.3f, 1.88f, -0.25f});
  // The glow material is unlit, so the lamps keep their full colour whatever the light on the car.
  lampRed->AddComponent<engine::MeshRenderer>(red, Mats().glow);
  Handle<Object> lampBlue = engine::CreateObject("LampBlue", car);
  lampBlue->SetLocalPosition({0.3f, 1.88f, -0.25f});
  lampBlue->AddComponent<engine::MeshRenderer>(blue, Mats().glow);
  Handle<Object> shadow = engine::CreateObject("Shadow", car);
  shadow->SetLocalPosition({0, 0.03f, 0});
  shadow->SetLocalScale({2.6f, 1, 5.0f});
  shadow->AddComponent<engine::BlobShadow>();
  // The blinker sits on the car and not on a lamp, so switching a lamp off does not stop the
  // updates that will switch it on again.
  auto* blink = car->AddComponent<LightBarBlink>();
  blink->lampA = lampRed;
  blink->lampB = lampBlue;
  // Stored last, once the car is complete.
  kit.car = car;
  return car;
}

// Gives other code the same lookup, including the fallback to N01 for an unknown code.
const rig::BodyLayout& BodyLayoutOf(std::string_view codeBody) { return Body(codeBody); }

// Made on the first call and kept for the run. Figures, boards and the car share these two
// materials, since their colours are in the vertices; changing a property of one changes
// everything drawn with it.
const CharacterMaterials& SharedCharacterMaterials() {
  static const CharacterMaterials m = [] {
    CharacterMaterials out;
    out.body = engine::Material::Create();
    out.body->name = "Character";
    out.glow = engine::Material::CreateUnlit();
    out.glow->name = "CharacterGlow";
    return out;
  }();
  return m;
}

}  // namespace content
