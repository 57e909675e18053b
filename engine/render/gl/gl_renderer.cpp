// The GL ES 3 frame: per camera, collect what is visible into reused lists, sort opaque draws
// by material and mesh (runs of instanced renderers become one instanced call), upload every
// per-instance value of the pass in one buffer write, then draw sky, opaque world, shadows and
// the blended things back to front.
#include "engine/render/gl/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/curved_world.h"
#include "engine/render/gl/internal/gl_program.h"
#include "engine/render/gl/internal/gl_shaders.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Byte offsets into a buffer, as GL wants them.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// A linked program and its uniform locations. A uniform the program lacks stays at -1, which GL
// ignores when set, so one function can fill the shared uniforms of different programs. Locations
// belong to one link: call Locate again after each.
struct Program {
  GLuint id = 0;
  GLint view = -1, projection = -1, bend = -1, fog = -1, fogColor = -1, heightFog = -1, heightFogColor = -1;
  GLint toLight = -1, lightColor = -1, ambient = -1, color = -1, tint = -1, lit = -1, texture = -1, additive = -1;
  GLint inverseViewProjection = -1, top = -1, horizon = -1, bottom = -1, rotation = -1, textured = -1;
  void Locate() {
    auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
    view = at("uView");
    projection = at("uProjection");
    bend = at("uBend");
    fog = at("uFog");
    fogColor = at("uFogColor");
    heightFog = at("uHeightFog");
    heightFogColor = at("uHeightFogColor");
    toLight = at("uToLight");
    lightColor = at("uLightColor");
    ambient = at("uAmbient");
    color = at("uColor");
    tint = at("uTint");
    lit = at("uLit");
    texture = at("uTexture");
    additive = at("uAdditive");
    inverseViewProjection = at("uInverseViewProjection");
    top = at("uTop");
    horizon = at("uHorizon");
    bottom = at("uBottom");
    rotation = at("uRotation");
    textured = at("uTextured");
  }
};

GLuint Link(const char* vertex, const char* fragment, std::string* error) {
  // GLSL requires the version directive ahead of everything else, so it leads the text. Bend and
  // fog code goes into both stages, which lets either call it.
  const std::string head = "#version 300 es\nprecision highp float;\n";
  const std::string common = std::string(gl::kBendGlsl) + gl::kFogGlsl;
  return gl::BuildProgram(head + common + vertex, head + common + fragment, error);
}

void SetColor3(GLint at, const Color& c) { glUniform3f(at, c.r, c.g, c.b); }

// The view volume as half-angle tangents. kx and ky are sqrt(1 + tan^2): they turn a sphere's
// radius, measured square to a slanted side plane, into the sideways reach at equal depth.
struct Frustum {
  float near = 0.3f, far = 1000, tanX = 1, tanY = 1, kx = 1, ky = 1;
};

// The view-space centre of a bounding sphere after the bend, and whether the sphere can touch
// the frustum. Long meshes bend more at one end than at their centre: the slack covers it.
bool SphereVisible(const glm::mat4& view, const Vector3& centre, float radius, const Frustum& f, const Vector4& bend,
                   float& distance) {
  Vector4 vp = view * Vector4(centre, 1.0f);
  // Measured before the bend, so sorting goes by true distance from the camera.
  distance = glm::length(Vector3(vp));
  const float d = std::max(0.0f, -vp.z);
  vp.x += 0.001f * (bend.x * d * d + bend.z * d);
  vp.y += 0.001f * (bend.y * d * d + bend.w * d);
  auto offset = [&](float dd) {
    return 0.001f * ((std::fabs(bend.x) + std::fabs(bend.y)) * dd * dd + (std::fabs(bend.z) + std::fabs(bend.w)) * dd);
  };
  // The slack is the difference in bend between the sphere's far and near ends. With bend.x = 1, d
  // = 50 and radius 5, the offsets are 3.025 at 55 and 2.025 at 45, so r becomes 6. The clamp
  // covers spheres that reach behind the camera, where nothing bends.
  const float r = radius + offset(d + radius) - offset(std::max(0.0f, d - radius));
  const float z = -vp.z;
  if (z + r < f.near || z - r > f.far) return false;
  // For a vertical field of 60 degrees tanY is 0.577 and ky 1.155. At depth 10 the upper edge is
  // at 5.77, so a sphere with r = 1 is kept up to a height of about 6.93.
  if (std::fabs(vp.x) - z * f.tanX > r * f.kx) return false;
  if (std::fabs(vp.y) - z * f.tanY > r * f.ky) return false;
  return true;
}

// The longest of the three axis columns, so a scale of (1, 3, 2) gives 3. Squared lengths are
// compared first, which leaves one square root.
float MaxScale(const glm::mat4& m) {
  return std::sqrt(std::max({glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                             glm::dot(Vector3(m[2]), Vector3(m[2]))}));
}

// One submesh of one visible renderer. The pointers are borrowed and used within the camera pass
// that collected them.
struct MeshItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  int submesh = 0;
  int layer = 0;
  bool instanced = false;
  float distance = 0;
  glm::mat4 model{1.0f};
};

// One call of the opaque pass: an item, or a run of instanced items sharing mesh and material.
struct OpaqueCall {
  // Indexes the opaque list after sorting; sorting it again would make the call point at other
  // items.
  size_t first = 0, count = 1;
  size_t instanceOffset = 0;  // bytes into the pass buffer (instanced only)
};

// Blended things, sorted back to front together.
struct BlendedItem {
  float distance = 0;
  size_t meshItem = SIZE_MAX;  // into blendedMeshes_
  const ParticleSystem* particles = nullptr;
  size_t instanceOffset = 0, instanceCount = 0;
};

// Bytes per instance: a matrix (64), a matrix and four parameters (80), and three four-float
// groups (48). Collect packs to these sizes and the draw methods use them as strides, so both
// sides must change together.
constexpr size_t kModelBytes = 16 * sizeof(float);
constexpr size_t kShadowBytes = 20 * sizeof(float);
constexpr size_t kParticleBytes = 12 * sizeof(float);
constexpr int kDotSize = 64;

}  // namespace

// GL objects, the lists of the current pass and a cache of the GL state last set. The lists live
// here rather than in the methods so that clearing them keeps their memory for the next camera and
// frame.
struct GlRenderer::Impl {
  // Number of the current context. An asset's slot with another number holds names from a lost
  // context, which must be neither used nor deleted.
  uint32_t epoch = 1;
  bool ready = false;
  Program world, sky, shadow, particle;
  GLuint instanceBuffer = 0;
  // Bytes allocated in instanceBuffer; it grows in Upload and falls back to 0 with the context.
  size_t instanceCapacity = 0;
  GLuint quadVao = 0, quadVbo = 0, quadIbo = 0;
  GLuint cornerVao = 0, cornerVbo = 0;
  GLuint emptyVao = 0;
  GLuint whiteTexture = 0, dotTexture = 0;
  // Names waiting for deletion. Assets can be released at any point, so the GL calls are put off
  // until the start of Render.
  std::vector<GLuint> deadBuffers, deadVaos, deadTextures, deadFramebuffers, deadRenderbuffers;

  std::vector<Camera*> cameras;
  std::vector<MeshItem> opaque, blendedMeshes;
  std::vector<OpaqueCall> calls;
  std::vector<BlendedItem> blended;
  std::vector<uint8_t> staging;
  // The offset has a meaning only while the count is above zero.
  size_t shadowOffset = 0, shadowCount = 0;

  RenderStats stats;
  std::function<void(int, int)> overlay;

  // Per pass.
  glm::mat4 view{1.0f}, projection{1.0f};
  // x and y hold the quadratic part of the bend, z and w the linear part.
  Vector4 bend{0, 0, 0, 0};
  const Material* lastMaterial = nullptr;
  int lastLayer = -1;
  GLuint lastTexture = 0;
  // 1 on, 0 off, -1 unknown. The unknown value matches neither request, so the next SetCull
  // reaches GL.
  int cullState = -1;

  bool Build(std::string* error);
  void FreeDead();
  void Forget();
  GLuint MeshVao(const Mesh& mesh);
  GLuint TextureName(const Texture* texture);
  bool EnsureTarget(const RenderTexture& target);
  void RenderCamera(Camera& camera, int screenWidth, int screenHeight);
  void Collect(const Camera& camera, const Frustum& f);
  void Upload();
  void SetPassUniforms(const Program& p);
  void UseMaterial(const Material* material, int layer);
  void SetCull(bool on);
  void DrawSky();
  void DrawOpaque();
  void DrawMesh(const MeshItem& item, size_t instances, size_t instanceOffset);
  void DrawShadows();
  void DrawBlended();
  // Returns an offset and not a pointer, because a later call can move the vector's memory.
  size_t Reserve(size_t bytes) {
    size_t at = staging.size();
    staging.resize(at + bytes);
    return at;
  }
};

// Registers this object as the render backend and the releaser of GPU objects, and turns particle
// simulation on. No GL call is made until Init or the first Render.
GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
  SetRenderBackend(this);
  detail::SetGpuReleaser(this);
  ParticleSystem::SetSimulation(true);
}

GlRenderer::~GlRenderer() {
  // Clears the registration only if it is still this renderer's, so one that registered later
  // keeps its place.
  if (CurrentRenderBackend() == this) SetRenderBackend(nullptr);
  if (detail::CurrentGpuReleaser() == this) detail::SetGpuReleaser(nullptr);
  ParticleSystem::SetSimulation(false);
}

bool GlRenderer::Init(std::string* error) { return impl_->Build(error); }

const RenderStats& GlRenderer::LastStats() const { return impl_->stats; }
void GlRenderer::SetOverlay(std::function<void(int, int)> overlay) { impl_->overlay = std::move(overlay); }
uint32_t GlRenderer::TextureName(const Texture* texture) { return impl_->TextureName(texture); }
uint32_t GlRenderer::ContextEpoch() const { return impl_->epoch; }
// Meant for the overlay callback: it runs inside Render after the counters were reset, so its
// draws add to the same frame.
void GlRenderer::CountOverlayDraw(uint32_t triangles) {
  ++impl_->stats.drawCalls;
  impl_->stats.triangles += triangles;
}

void GlRenderer::OnContextLost() { impl_->Forget(); }

// Makes no GL call and so works without a usable context.
void GlRenderer::Impl::Forget() {
  // The names died with the old context: drop them all, and have every asset upload again by
  // moving to a new epoch.
  ++epoch;
  // The next Render sees this and builds the shared objects again.
  ready = false;
  world = sky = shadow = particle = Program{};
  instanceBuffer = 0;
  instanceCapacity = 0;
  quadVao = quadVbo = quadIbo = cornerVao = cornerVbo = emptyVao = 0;
  whiteTexture = dotTexture = 0;
  // Deleting old names later could destroy new objects, since a fresh context hands out the same
  // numbers again.
  deadBuffers.clear();
  deadVaos.clear();
  deadTextures.clear();
  deadFramebuffers.clear();
  deadRenderbuffers.clear();
}

bool GlRenderer::Impl::Build(std::string* error) {
  if (ready) return true;
  std::string why;
  world.id = Link(gl::kWorldVertex, gl::kWorldFragment, &why);
  if (world.id) sky.id = Link(gl::kSkyVertex, gl::kSkyFragment, &why);
  if (sky.id) shadow.id = Link(gl::kShadowVertex, gl::kShadowFragment, &why);
  if (shadow.id) particle.id = Link(gl::kParticleVertex, gl::kParticleFragment, &why);
  if (!particle.id) {
    if (error) *error = why;
    Log("RENDER", "the renderer cannot start: " + why, LogLevel::Error);
    return false;
  }
  for (Program* p : {&world, &sky, &shadow, &particle}) p->Locate();

  glGenBuffers(1, &instanceBuffer);

  // The shadow quad: x-z, one unit across, facing up.
  const float quad[] = {-0.5f, 0, -0.5f, -0.5f, 0, 0.5f, 0.5f, 0, 0.5f, 0.5f, 0, -0.5f};
  const uint16_t quadIndices[] = {0, 1, 2, 0, 2, 3};
  glGenVertexArrays(1, &quadVao);
  glBindVertexArray(quadVao);
  glGenBuffers(1, &quadVbo);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(gl::kPosition);
  glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, 12, Offset(0));
  glGenBuffers(1, &quadIbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof quadIndices, quadIndices, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  for (unsigned i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(gl::kModel + i);
    glVertexAttribDivisor(gl::kModel + i, 1);
  }
  glEnableVertexAttribArray(gl::kShadowParams);
  glVertexAttribDivisor(gl::kShadowParams, 1);

  // Particle corners, drawn as a strip.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenVertexArrays(1, &cornerVao);
  glBindVertexArray(cornerVao);
  glGenBuffers(1, &cornerVbo);
  glBindBuffer(GL_ARRAY_BUFFER, cornerVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(gl::kCorner);
  glVertexAttribPointer(gl::kCorner, 2, GL_FLOAT, GL_FALSE, 8, Offset(0));
  for (unsigned a : {gl::kParticlePos, gl::kParticleColor, gl::kParticleVel}) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glGenVertexArrays(1, &emptyVao);
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // The default particle: a white dot whose alpha falls off softly to its rim.
  std::vector<uint8_t> dot(static_cast<size_t>(kDotSize * kDotSize * 4));
  for (int y = 0; y < kDotSize; ++y) {
    for (int x = 0; x < kDotSize; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / kDotSize * 2 - 1,
            dy = (static_cast<float>(y) + 0.5f) / kDotSize * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      float a = Clamp01((1.0f - r) / 0.5f);
      uint8_t* p = &dot[static_cast<size_t>((y * kDotSize + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(std::lround(a * a * (3 - 2 * a) * 255));
    }
  }
  glGenTextures(1, &dotTexture);
  glBindTexture(GL_TEXTURE_2D, dotTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kDotSize, kDotSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, dot.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);

  for (Program* p : {&world, &shadow, &particle}) {
    glUseProgram(p->id);
    if (p->texture >= 0) glUniform1i(p->texture, 0);
  }
  glUseProgram(0);
  ready = true;
  return true;
}

void GlRenderer::Release(detail::GpuKind kind, const detail::GpuSlot& slot) {
  Impl& m = *impl_;
  if (slot.epoch != m.epoch) return;  // made in a lost context: nothing to free
  switch (kind) {
    case detail::GpuKind::Mesh:
      m.deadVaos.push_back(slot.ids[0]);
      m.deadBuffers.push_back(slot.ids[1]);
      m.deadBuffers.push_back(slot.ids[2]);
      break;
    case detail::GpuKind::Texture: m.deadTextures.push_back(slot.ids[0]); break;
    case detail::GpuKind::RenderTarget:
      m.deadTextures.push_back(slot.ids[0]);
      m.deadFramebuffers.push_back(slot.ids[1]);
      m.deadRenderbuffers.push_back(slot.ids[2]);
      break;
  }
}

void GlRenderer::Impl::FreeDead() {
  if (!deadVaos.empty()) glDeleteVertexArrays(static_cast<GLsizei>(deadVaos.size()), deadVaos.data());
  if (!deadBuffers.empty()) glDeleteBuffers(static_cast<GLsizei>(deadBuffers.size()), deadBuffers.data());
  if (!deadTextures.empty()) glDeleteTextures(static_cast<GLsizei>(deadTextures.size()), deadTextures.data());
  if (!deadFramebuffers.empty())
    glDeleteFramebuffers(static_cast<GLsizei>(deadFramebuffers.size()), deadFramebuffers.data());
  if (!deadRenderbuffers.empty())
    glDeleteRenderbuffers(static_cast<GLsizei>(deadRenderbuffers.size()), deadRenderbuffers.data());
  deadVaos.clear();
  deadBuffers.clear();
  deadTextures.clear();
  deadFramebuffers.clear();
  deadRenderbuffers.clear();
}

// Returns the mesh's vertex array and leaves it bound, which DrawMesh relies on. Objects are made
// once per context, and the data is sent again when the mesh's version moves on.
GLuint GlRenderer::Impl::MeshVao(const Mesh& mesh) {
  detail::GpuSlot& s = mesh.Gpu();
  if (s.epoch != epoch) {
    // Wipes the names, and the version of an upload that died with the old context.
    s = {};
    glGenVertexArrays(1, &s.ids[0]);
    glGenBuffers(1, &s.ids[1]);
    glGenBuffers(1, &s.ids[2]);
    s.epoch = epoch;
    glBindVertexArray(s.ids[0]);
    glBindBuffer(GL_ARRAY_BUFFER, s.ids[1]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ids[2]);
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(gl::kPosition);
    glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(gl::kNormal);
    glVertexAttribPointer(gl::kNormal, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(gl::kColor);
    // Bytes are normalized, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(gl::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(Vertex, color)));
    glEnableVertexAttribArray(gl::kUv);
    glVertexAttribPointer(gl::kUv, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, uv)));
    // The matrix columns get their divisor but stay disabled: DrawMesh enables them for instanced
    // draws and otherwise supplies one constant matrix.
    for (unsigned i = 0; i < 4; ++i) glVertexAttribDivisor(gl::kModel + i, 1);
  } else {
    glBindVertexArray(s.ids[0]);
  }
  if (s.version != mesh.Version()) {
    // The vertex buffer binding is not part of a vertex array, so it is made again here. The index
    // buffer came back with the vertex array, and the second upload goes to it.
    glBindBuffer(GL_ARRAY_BUFFER, s.ids[1]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    s.version = mesh.Version();
  }
  return s.ids[0];
}

// Gives a usable name in every case, with white as the fallback. It may create, upload and bind on
// the way, so the texture bound afterwards can differ from the one before.
GLuint GlRenderer::Impl::TextureName(const Texture* texture) {
  if (!texture) return whiteTexture;
  detail::GpuSlot& s = texture->Gpu();
  if (texture->GetKind() == Texture::Kind::RenderTarget) {
    if (!EnsureTarget(static_cast<const RenderTexture&>(*texture))) return whiteTexture;
    return s.ids[0];
  }
  const auto* picture = dynamic_cast<const Picture*>(texture);
  if (!picture) return whiteTexture;
  // A slot from another context gets a new name; its size is wiped too, so the upload below
  // allocates storage instead of updating storage that is gone.
  if (s.epoch != epoch) {
    s = {};
    glGenTextures(1, &s.ids[0]);
    s.epoch = epoch;
  }
  glBindTexture(GL_TEXTURE_2D, s.ids[0]);
  if (s.version != picture->Version()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // New dimensions need new storage. With the same size the pixels are replaced in place, which
    // suits pictures that are redrawn often.
    if (s.width != picture->Width() || s.height != picture->Height()) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->Width(), picture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   picture->Pixels());
      s.width = picture->Width();
      s.height = picture->Height();
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, picture->Pixels());
    }
    const GLint filter = texture->smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    s.version = picture->Version();
  }
  return s.ids[0];
}

bool GlRenderer::Impl::EnsureTarget(const RenderTexture& target) {
  detail::GpuSlot& s = target.Gpu();
  if (s.epoch == epoch && s.width == target.Width() && s.height == target.Height()) return s.ids[1] != 0;
  if (s.epoch == epoch) {
    deadTextures.push_back(s.ids[0]);
    deadFramebuffers.push_back(s.ids[1]);
    deadRenderbuffers.push_back(s.ids[2]);
  }
  s = {};
  s.epoch = epoch;
  s.width = target.Width();
  s.height = target.Height();
  glGenTextures(1, &s.ids[0]);
  glBindTexture(GL_TEXTURE_2D, s.ids[0]);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s.width, s.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &s.ids[2]);
  glBindRenderbuffer(GL_RENDERBUFFER, s.ids[2]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, s.width, s.height);
  glGenFramebuffers(1, &s.ids[1]);
  glBindFramebuffer(GL_FRAMEBUFFER, s.ids[1]);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.ids[0], 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.ids[2]);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Log("RENDER",
        "a camera's picture target of " + std::to_string(s.width) + " x " + std::to_string(s.height) +
            " cannot be made; that camera draws nothing",
        LogLevel::Error);
    deadTextures.push_back(s.ids[0]);
    deadFramebuffers.push_back(s.ids[1]);
    deadRenderbuffers.push_back(s.ids[2]);
    s.ids = {};
    return false;
  }
  s.version = 0;  // not drawn yet
  return true;
}

// Draws one frame, cameras first and the overlay last. It needs a current context and ends with
// the screen's framebuffer bound, ready for reading or swapping.
void GlRenderer::Render(int screenWidth, int screenHeight) {
  Impl& m = *impl_;
  m.stats = {};
  // After a context loss this rebuilds the shared objects; if that fails, the frame is skipped
  // with its counters at zero.
  if (!m.ready && !m.Build(nullptr)) return;
  m.FreeDead();

  // Picture targets first (the screen may show them), then by depth, then creation order.
  m.cameras.clear();
  for (Camera* c : Camera::Active()) {
    if (c->IsAlive()) m.cameras.push_back(c);
  }
  // An insertion sort: stable, in place (std::stable_sort takes a buffer from the heap), and
  // there are only a few cameras.
  auto before = [](const Camera* a, const Camera* b) {
    const bool at = a->target != nullptr, bt = b->target != nullptr;
    if (at != bt) return at;
    return a->depth < b->depth;
  };
  for (size_t i = 1; i < m.cameras.size(); ++i) {
    // Swaps only when strictly before, so cameras of equal rank keep their creation order.
    for (size_t j = i; j > 0 && before(m.cameras[j], m.cameras[j - 1]); --j) std::swap(m.cameras[j], m.cameras[j - 1]);
  }

  glEnable(GL_DEPTH_TEST);
  // The sky lies exactly at the cleared depth of 1.0; a plain less-than test would reject it.
  glDepthFunc(GL_LEQUAL);
  // Goes together with the mirrored z in Camera::ViewMatrix. Changed on its own, culling would
  // drop the front faces and keep the back ones.
  glFrontFace(GL_CW);
  // Clears obey the scissor box, so one left on by an overlay would leave part of the frame
  // uncleared.
  glDisable(GL_SCISSOR_TEST);
  if (m.cameras.empty()) {
    // Nothing looks at the world: show black rather than whatever the buffer held.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* c : m.cameras) m.RenderCamera(*c, screenWidth, screenHeight);

  // The last camera may have drawn into a picture, so the screen and its full size are set again
  // for the overlay.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth, screenHeight);
  if (m.overlay) m.overlay(screenWidth, screenHeight);
  glBindVertexArray(0);
  glUseProgram(0);
}

void GlRenderer::Impl::RenderCamera(Camera& camera, int screenWidth, int screenHeight) {
  int width = screenWidth, height = screenHeight;
  GLuint framebuffer = 0;
  if (camera.target) {
    if (!EnsureTarget(*camera.target)) return;
    framebuffer = camera.target->Gpu().ids[1];
    width = camera.target->Width();
    height = camera.target->Height();
  }
  if (width <= 0 || height <= 0) return;
  ++stats.cameras;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  switch (camera.clear) {
    case CameraClear::Sky: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::Color:
      glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                   camera.backgroundColor.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::Nothing: break;
  }

  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  view = camera.ViewMatrix();
  projection = camera.ProjectionMatrix(aspect);
  const CurvedWorld* curved = CurvedWorld::Current();
  bend = curved ? Vector4(curved->bendX, curved->bendY, curved->biasX, curved->biasY) : Vector4(0);

  Frustum f;
  f.near = std::max(camera.near, 0.01f);
  f.far = std::max(camera.far, f.near + 1.0f);
  f.tanY = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  f.tanX = f.tanY * aspect;
  f.kx = std::sqrt(1 + f.tanX * f.tanX);
  f.ky = std::sqrt(1 + f.tanY * f.tanY);

  Collect(camera, f);
  Upload();
  lastMaterial = nullptr;
  lastLayer = -1;
  lastTexture = 0;
  cullState = -1;
  glActiveTexture(GL_TEXTURE0);

  // The sky after the opaque world, at the far plane behind the depth test, so it shades only
  // the pixels that nothing covers.
  DrawOpaque();
  if (camera.clear == CameraClear::Sky) DrawSky();
  DrawShadows();
  DrawBlended();
  if (camera.target) camera.target->Gpu().version = 1;  // drawn: ReadPixels may read it
}

void GlRenderer::Impl::Collect(const Camera& camera, const Frustum& f) {
  opaque.clear();
  blendedMeshes.clear();
  calls.clear();
  blended.clear();
  staging.clear();
  shadowCount = 0;

  for (const MeshRenderer* r : MeshRenderer::Drawable()) {
    if (!r->IsAlive() || !r->mesh || r->mesh->indices.empty()) continue;
    const Object& o = r->GetObject();
    if (!o.ActiveInHierarchy() || !(camera.cullingMask & (1u << (o.Layer() & 31)))) continue;
    const glm::mat4 model = o.LocalToWorldMatrix();
    const Bounds& b = r->mesh->GetBounds();
    const Vector3 centre = Vector3(model * Vector4(b.Center(), 1.0f));
    float distance = 0;
    if (!SphereVisible(view, centre, glm::length(b.Extents()) * MaxScale(model), f, bend, distance)) continue;
    ++stats.renderersDrawn;
    for (int i = 0; i < r->mesh->SubmeshCount(); ++i) {
      MeshItem item;
      item.mesh = r->mesh.get();
      item.material = r->GetMaterial(i).get();
      item.submesh = i;
      item.layer = o.Layer();
      item.instanced = r->instanced;
      item.distance = distance;
      item.model = model;
      if (item.material && item.material->IsTransparent()) {
        blendedMeshes.push_back(item);
      } else {
        opaque.push_back(item);
      }
    }
  }

  // Opaque: single draws by material, near first (the depth test then rejects what lies
  // behind before it is shaded); instanced ones grouped by mesh and layer into runs.
  std::sort(opaque.begin(), opaque.end(), [](const MeshItem& a, const MeshItem& b) {
    if (a.instanced != b.instanced) return a.instanced < b.instanced;
    if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
    if (a.instanced) {
      if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
      if (a.submesh != b.submesh) return a.submesh < b.submesh;
      if (a.layer != b.layer) return a.layer < b.layer;
    }
    return a.distance < b.distance;
  });
  for (size_t i = 0; i < opaque.size();) {
    OpaqueCall call{i, 1, 0};
    if (opaque[i].instanced) {
      size_t j = i + 1;
      while (j < opaque.size() && opaque[j].instanced && opaque[j].material == opaque[i].material &&
             opaque[j].mesh == opaque[i].mesh && opaque[j].submesh == opaque[i].submesh &&
             opaque[j].layer == opaque[i].layer) {
        ++j;
      }
      call.count = j - i;
      call.instanceOffset = Reserve(call.count * kModelBytes);
      for (size_t k = i; k < j; ++k) {
        std::memcpy(&staging[call.instanceOffset + (k - i) * kModelBytes], glm::value_ptr(opaque[k].model),
                    kModelBytes);
      }
    }
    calls.push_back(call);
    i += call.count;
  }

  // Blob shadows: one instanced call for all of them.
  for (const BlobShadow* s : BlobShadow::Drawable()) {
    if (!s->IsAlive()) continue;
    const Object& o = s->GetObject();
    if (!o.ActiveInHierarchy() || !(camera.cullingMask & (1u << (o.Layer() & 31)))) continue;
    const glm::mat4 model = o.LocalToWorldMatrix();
    float distance = 0;
    if (!SphereVisible(view, Vector3(model[3]), 0.75f * MaxScale(model), f, bend, distance)) continue;
    if (shadowCount == 0) shadowOffset = staging.size();
    size_t at = Reserve(kShadowBytes);
    std::memcpy(&staging[at], glm::value_ptr(model), kModelBytes);
    const float params[4] = {Clamp01(s->darkness), Clamp01(s->softness), 0, 0};
    std::memcpy(&staging[at + kModelBytes], params, sizeof params);
    ++shadowCount;
  }

  for (size_t i = 0; i < blendedMeshes.size(); ++i) {
    BlendedItem b;
    b.distance = blendedMeshes[i].distance;
    b.meshItem = i;
    blended.push_back(b);
  }
  for (const ParticleSystem* ps : ParticleSystem::All()) {
    if (!ps->IsAlive() || !ps->IsActiveAndEnabled() || ps->Particles().empty()) continue;
    const Object& o = ps->GetObject();
    if (!(camera.cullingMask & (1u << (o.Layer() & 31)))) continue;
    const bool local = ps->space == ParticleSpace::Local;
    const glm::mat4 model = local ? o.LocalToWorldMatrix() : glm::mat4(1.0f);
    const float scale = local ? MaxScale(model) : 1.0f;
    const float stretch = ps->renderMode == ParticleRenderMode::Stretched ? std::max(ps->lengthScale, 1e-4f) : 0.0f;
    BlendedItem b;
    b.particles = ps;
    b.distance = glm::length(Vector3(view * Vector4(o.Position(), 1.0f)));
    b.instanceOffset = staging.size();
    for (const Particle& p : ps->Particles()) {
      const float t = p.lifetime > 0 ? Clamp01(p.age / p.lifetime) : 1.0f;
      const Color lifeColor = Lerp(ps->colorOverLifeStart, ps->colorOverLifeEnd, t);
      const float size = p.size * Lerp(ps->sizeOverLifeStart, ps->sizeOverLifeEnd, t) * scale;
      if (size <= 0) continue;
      const Vector3 pos = local ? Vector3(model * Vector4(p.position, 1.0f)) : p.position;
      const Vector3 vel = local ? Vector3(model * Vector4(p.velocity, 0.0f)) : p.velocity;
      // clang-format off
      const float data[12] = {pos.x, pos.y, pos.z, size,
                              p.color.r * lifeColor.r, p.color.g * lifeColor.g, p.color.b * lifeColor.b, p.color.a * lifeColor.a,
                              vel.x, vel.y, vel.z, stretch};
      // clang-format on
      size_t at = Reserve(kParticleBytes);
      std::memcpy(&staging[at], data, sizeof data);
      ++b.instanceCount;
    }
    stats.particles += static_cast<int>(b.instanceCount);
    if (b.instanceCount > 0) blended.push_back(b);
  }
  std::sort(blended.begin(), blended.end(),
            [](const BlendedItem& a, const BlendedItem& b) { return a.distance > b.distance; });
}

// Sends the pass's instance data in one write. Storage grows by half more than needed, so 100000
// bytes allocate 150000, and never starts below 64 KiB; small increases then need no new
// allocation.
void GlRenderer::Impl::Upload() {
  if (staging.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  if (staging.size() > instanceCapacity) {
    instanceCapacity = std::max(staging.size() * 3 / 2, size_t{64 * 1024});
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(staging.size()), staging.data());
}

void GlRenderer::Impl::SetPassUniforms(const Program& p) {
  glUseProgram(p.id);
  glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(view));
  glUniformMatrix4fv(p.projection, 1, GL_FALSE, glm::value_ptr(projection));
  glUniform4f(p.bend, bend.x, bend.y, bend.z, bend.w);
  glUniform4f(p.fog, RenderSettings::FogStart(), RenderSettings::FogEnd(), RenderSettings::FogEnabled() ? 1.0f : 0.0f,
              0);
  SetColor3(p.fogColor, RenderSettings::FogColor());
  glUniform4f(p.heightFog, RenderSettings::HeightFogTop(), RenderSettings::HeightFogRange(),
              RenderSettings::HeightFogEnabled() ? 1.0f : 0.0f, 0);
  SetColor3(p.heightFogColor, RenderSettings::HeightFogColor());
  const Vector3 toLight = -RenderSettings::LightDirection();
  glUniform3f(p.toLight, toLight.x, toLight.y, toLight.z);
  SetColor3(p.lightColor, RenderSettings::LightColor());
  SetColor3(p.ambient, RenderSettings::AmbientColor());
}

void GlRenderer::Impl::SetCull(bool on) {
  if (cullState == static_cast<int>(on)) return;
  cullState = on;
  if (on) {
    glEnable(GL_CULL_FACE);
  } else {
    glDisable(GL_CULL_FACE);
  }
}

// Writes to uniforms of the world program, so that program must be current. Values equal to the
// last ones are skipped, which pays off because Collect sorts the opaque items by material.
void GlRenderer::Impl::UseMaterial(const Material* material, int layer) {
  if (material != lastMaterial) {
    static const Material kDefault;
    const Material& mat = material ? *material : kDefault;
    const Color& c = mat.GetColor();
    glUniform4f(world.color, c.r, c.g, c.b, c.a);
    glUniform1f(world.lit, mat.lit ? 1.0f : 0.0f);
    GLuint tex = TextureName(mat.texture.get());
    glUniform1f(world.textured, mat.texture ? 1.0f : 0.0f);
    if (tex != lastTexture) {
      glBindTexture(GL_TEXTURE_2D, tex);
      lastTexture = tex;
    }
    SetCull(!mat.doubleSided);
    lastMaterial = material;
  }
  // The tint follows the layer and not the material, so two objects with one material can still
  // need a change here.
  if (layer != lastLayer) {
    SetColor3(world.tint, RenderSettings::LayerTint(layer));
    lastLayer = layer;
  }
}

void GlRenderer::Impl::DrawSky() {
  const MaterialRef& skyMaterial = RenderSettings::Sky();
  glm::mat4 rotationOnly = view;
  // Drops the camera's position, so the sky turns with the view but never comes nearer. The
  // inverse then leads from screen positions back to view directions.
  rotationOnly[3] = glm::vec4(0, 0, 0, 1);
  const glm::mat4 inverse = glm::inverse(projection * rotationOnly);
  glUseProgram(sky.id);
  glUniformMatrix4fv(sky.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
  SetColor3(sky.top, skyMaterial->GetColor("_SkyTop"));
  SetColor3(sky.horizon, skyMaterial->GetColor("_SkyHorizon"));
  SetColor3(sky.bottom, skyMaterial->GetColor("_SkyBottom"));
  glUniform1f(sky.rotation, skyMaterial->GetFloat("_Rotation"));
  // The sky is tested against depth without writing its own, leaving the opaque world's values for
  // the passes that follow.
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  SetCull(false);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  ++stats.triangles;
  glDepthMask(GL_TRUE);
}

// Draws one submesh. `instances` of 0 means a single draw with the item's own matrix; otherwise
// that many matrices are read from the pass buffer at `instanceOffset`.
void GlRenderer::Impl::DrawMesh(const MeshItem& item, size_t instances, size_t instanceOffset) {
  const Submesh part = item.mesh->GetSubmesh(item.submesh);
  if (part.indexCount == 0) return;
  UseMaterial(item.material, item.layer);
  MeshVao(*item.mesh);
  if (instances == 0) {
    // While the column arrays are disabled, GL takes these constant values for every vertex, so a
    // single draw needs no buffer space.
    for (unsigned c = 0; c < 4; ++c) glVertexAttrib4fv(gl::kModel + c, glm::value_ptr(item.model[static_cast<int>(c)]));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                   Offset(part.firstIndex * sizeof(uint32_t)));
    instances = 1;
  } else {
    // An attribute pointer remembers the buffer bound at the moment of the call, and MeshVao may
    // have left the mesh's own vertex buffer there.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (unsigned c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(gl::kModel + c);
      // The run's start is built into the pointer, since ES 3.0 draws have no first-instance
      // argument. Column c lies 16 * c bytes into each matrix.
      glVertexAttribPointer(gl::kModel + c, 4, GL_FLOAT, GL_FALSE, kModelBytes, Offset(instanceOffset + c * 16));
    }
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                            Offset(part.firstIndex * sizeof(uint32_t)), static_cast<GLsizei>(instances));
    // The setting is stored in the mesh's vertex array; left enabled, a later single draw of this
    // mesh would read old instance data instead of its constant matrix.
    for (unsigned c = 0; c < 4; ++c) glDisableVertexAttribArray(gl::kModel + c);
  }
  ++stats.drawCalls;
  // 300 indices drawn 10 times count as 1000 triangles.
  stats.triangles += static_cast<long long>(part.indexCount / 3) * static_cast<long long>(instances);
}

void GlRenderer::Impl::DrawOpaque() {
  if (calls.empty()) return;
  SetPassUniforms(world);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const OpaqueCall& call : calls) {
    const MeshItem& item = opaque[call.first];
    DrawMesh(item, item.instanced ? call.count : 0, call.instanceOffset);
  }
}

void GlRenderer::Impl::DrawShadows() {
  if (shadowCount == 0) return;
  SetPassUniforms(shadow);
  glEnable(GL_BLEND);
  // Multiplies the picture by the shader's output: 1 leaves a pixel as it is and 0 makes it black.
  glBlendFunc(GL_DST_COLOR, GL_ZERO);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the discs slightly towards the viewer, so they do not flicker against a surface at
  // nearly the same depth.
  glPolygonOffset(-1.0f, -4.0f);
  SetCull(false);
  glBindVertexArray(quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  for (unsigned c = 0; c < 4; ++c) {
    glVertexAttribPointer(gl::kModel + c, 4, GL_FLOAT, GL_FALSE, kShadowBytes, Offset(shadowOffset + c * 16));
  }
  // Reads two floats just behind the 64-byte matrix; the stride steps over the padding.
  glVertexAttribPointer(gl::kShadowParams, 2, GL_FLOAT, GL_FALSE, kShadowBytes, Offset(shadowOffset + kModelBytes));
  glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, Offset(0), static_cast<GLsizei>(shadowCount));
  ++stats.drawCalls;
  stats.triangles += 2 * static_cast<long long>(shadowCount);
  // DrawBlended runs next and must not inherit the offset.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::Impl::DrawBlended() {
  if (blended.empty()) return;
  glEnable(GL_BLEND);
  // Blended things are still hidden by the opaque world but do not hide one another; order alone
  // settles that.
  glDepthMask(GL_FALSE);
  const Program* current = nullptr;
  for (const BlendedItem& b : blended) {
    if (b.particles) {
      // Particles and meshes can alternate in the sorted list, so the program changes only where
      // the kind does.
      if (current != &particle) {
        SetPassUniforms(particle);
        current = &particle;
        SetCull(false);
        glBindVertexArray(cornerVao);
      }
      const bool additive = b.particles->blend == BlendMode::Additive;
      if (additive) {
        // This mode ignores alpha in the blend, so the shader is told through uAdditive.
        glBlendFunc(GL_ONE, GL_ONE);
      } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      }
      glUniform1f(particle.additive, additive ? 1.0f : 0.0f);
      GLuint tex = b.particles->texture ? TextureName(b.particles->texture.get()) : dotTexture;
      glBindTexture(GL_TEXTURE_2D, tex);
      // Recorded because UseMaterial compares with it before binding a mesh's texture.
      lastTexture = tex;
      glBindVertexArray(cornerVao);
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      const size_t at = b.instanceOffset;
      glVertexAttribPointer(gl::kParticlePos, 4, GL_FLOAT, GL_FALSE, kParticleBytes, Offset(at));
      glVertexAttribPointer(gl::kParticleColor, 4, GL_FLOAT, GL_FALSE, kParticleBytes, Offset(at + 16));
      glVertexAttribPointer(gl::kParticleVel, 4, GL_FLOAT, GL_FALSE, kParticleBytes, Offset(at + 32));
      // Four corners as a strip make two triangles per particle.
      glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(b.instanceCount));
      ++stats.drawCalls;
      stats.triangles += 2 * static_cast<long long>(b.instanceCount);
    } else {
      if (current != &world) {
        SetPassUniforms(world);
        current = &world;
        // Particles in between turned culling off and bound their own texture. Forgetting the
        // material makes UseMaterial set both again even if the same one follows.
        lastMaterial = nullptr;
        lastLayer = -1;
      }
      const MeshItem& item = blendedMeshes[b.meshItem];
      if (item.material && item.material->blend == BlendMode::Additive) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      }
      DrawMesh(item, 0, 0);
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Reads the default framebuffer, so call it after Render and before the swap, when the contents
// become undefined. `rgba` needs w * h * 4 bytes, and GL delivers the bottom row first.
bool GlRenderer::ReadScreen(int x, int y, int w, int h, uint8_t* rgba) const {
  if (!impl_->ready || w <= 0 || h <= 0) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return glGetError() == GL_NO_ERROR;
}

bool GlRenderer::ReadTarget(const RenderTexture& target, int x, int y, int w, int h, uint8_t* out) {
  const detail::GpuSlot& s = target.Gpu();
  // Refuses a target from a lost context, one that could not be made, and one into which no camera
  // has drawn.
  if (s.epoch != impl_->epoch || s.ids[1] == 0 || s.version == 0) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, s.ids[1]);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
  // Returns to the screen's framebuffer so that later drawing does not land in the picture.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
