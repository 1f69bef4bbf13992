/*
 * Draws particles as blended quads that are rebuilt on the CPU for each call. Draw gathers the
 * visible particles into items tagged with a material batch, sorts them, expands each into four
 * vertices, and issues one indexed draw per batch that has quads. Init creates the program and
 * buffers the first time there is something to draw, and EnsureIndices grows the index buffer when
 * a call has more quads than before. The item, batch and vertex lists are members used as scratch
 * space, so their memory is reused between calls.
 */
#include "engine/render/gl/gl_particles.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"

namespace eng::detail {

namespace {

// The quad is built in view space, so it faces the camera whatever the camera's rotation or projection.
const char* const kParticleVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 view = uView * vec4(aCenter, 1.0);
  view.xy += aCorner * aSize;
  vUv = aCorner + 0.5;
  vColor = aColor;
  gl_Position = uProjection * view;
}
)";

// Untextured particles are soft round dots: full colour over most of the disc, fading at its rim.
const char* const kParticleFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uTextured;
uniform sampler2D uTexture;
uniform vec4 uTextureST;
out vec4 fragColor;
void main() {
  vec4 color = vColor;
  if (uTextured == 1) {
    color *= texture(uTexture, vUv * uTextureST.xy + uTextureST.zw);
  } else {
    float r = length(vUv - vec2(0.5)) * 2.0;
    color.a *= 1.0 - smoothstep(0.7, 1.0, r);
  }
  if (color.a <= 0.0) discard;
  fragColor = color;
}
)";

// Counter-clockwise from the bottom left, the order the index pattern relies on. Half units make a
// particle's size its full width, and adding 0.5 in the shader turns a corner into a texture
// coordinate from 0 to 1.
constexpr float kCorners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

}  // namespace

// The handles stay 0 when nothing was ever drawn, and then no GL call is made.
GlParticlePass::~GlParticlePass() {
  if (ebo_) gl::DeleteBuffers(1, &ebo_);
  if (vbo_) gl::DeleteBuffers(1, &vbo_);
  if (vao_) gl::DeleteVertexArrays(1, &vao_);
  if (program_) gl::DeleteProgram(program_);
}

void GlParticlePass::Init() {
  program_ = BuildProgram(kParticleVertexShader, kParticleFragmentShader, "particle");
  uView_ = gl::GetUniformLocation(program_, "uView");
  uProjection_ = gl::GetUniformLocation(program_, "uProjection");
  uTextured_ = gl::GetUniformLocation(program_, "uTextured");
  uTextureSt_ = gl::GetUniformLocation(program_, "uTextureST");
  // Uniform1i writes to the program in use, so it has to be bound first. The sampler reads unit 1,
  // where Draw binds the material's texture.
  gl::UseProgram(program_);
  gl::Uniform1i(gl::GetUniformLocation(program_, "uTexture"), 1);
  gl::UseProgram(0);

  gl::GenVertexArrays(1, &vao_);
  gl::GenBuffers(1, &vbo_);
  gl::GenBuffers(1, &ebo_);
  gl::BindVertexArray(vao_);
  // VertexAttribPointer records the array buffer bound at the time of the call, so vbo_ must be
  // bound before the attributes are set.
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto attribute = [](GLuint location, GLint size, std::size_t offset) {
    gl::EnableVertexAttribArray(location);
    gl::VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                            reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, offsetof(ParticleVertex, center));
  attribute(1, 2, offsetof(ParticleVertex, corner));
  attribute(2, 1, offsetof(ParticleVertex, size));
  attribute(3, 4, offsetof(ParticleVertex, color));
  // The element buffer binding is stored in the vertex array, so this has to come before vao_ is
  // unbound.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  gl::BindVertexArray(0);
}

// One index pattern serves every batch: quad q's six indices point at its own four vertices, so a batch is
// a range of the pattern.
void GlParticlePass::EnsureIndices(std::size_t quads) {
  if (quads <= indexedQuads_) return;
  // Doubling keeps rebuilds rare: a first call with 300 quads makes room for 512, and a later one
  // with 600 for 1024.
  std::size_t grown = std::max<std::size_t>(indexedQuads_ * 2, 256);
  while (grown < quads) grown *= 2;
  std::vector<std::uint32_t> indices;
  indices.reserve(grown * 6);
  for (std::uint32_t q = 0; q < grown; ++q) {
    const std::uint32_t v = q * 4;
    // Two triangles sharing the diagonal from corner 0 to corner 2; quad 2 gets 8, 9, 10, 8, 10,
    // 11.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(v + i);
  }
  // The caller must have vao_ bound, or this binding would go into another vertex array.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
  indexedQuads_ = grown;
}

void GlParticlePass::Draw(const Camera& camera, GlFrameStats& stats, const TextureUpload& upload) {
  const Engine* engine = Engine::Current();
  if (!engine) return;
  items_.clear();
  batches_.clear();
  const Transform* eye = camera.GetTransform();
  const Vector3 eyePosition = eye->GetPosition();
  const Vector3 forward = eye->Forward();
  const float nearPlane = camera.GetNearClipPlane();
  const int mainColor = Material::MainColorId();
  for (ParticleSystem* system : engine->FindObjectsOfType<ParticleSystem>()) {
    if (!system->IsDrawable() || !camera.Sees(system->GetGameObject()->GetLayer())) continue;
    const Material* material = system->GetSharedMaterial();
    const Color tint = material && material->HasProperty(mainColor) ? material->GetColor(mainColor) : Color::White();
    std::size_t batch = 0;
    while (batch < batches_.size() && batches_[batch].material != material) ++batch;
    // Added before any particle is tested, so a batch can end up without quads. Systems without a
    // material share one batch under the null pointer.
    if (batch == batches_.size()) batches_.push_back({material});
    for (const Particle& p : system->Particles()) {
      const Color c = system->ColorOf(p);
      // Depth is measured along the view direction rather than as distance to the eye, which
      // matches how quads parallel to the view plane cover each other.
      const float depth = Vector3::Dot(p.position - eyePosition, forward);
      // Wholly behind the near plane: the clipper would drop it anyway, after the vertex work.
      if (c.a * tint.a <= 0 || p.size <= 0 || depth + p.size < nearPlane) continue;
      Item item{depth, batch, {}};
      item.vertex = {{p.position.x, p.position.y, p.position.z},
                     {0, 0},
                     p.size,
                     {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}};
      items_.push_back(item);
    }
  }
  // Returning before Init means that a scene without visible particles creates no GL objects.
  if (items_.empty()) return;
  if (!program_) Init();

  // Far to near within each batch, batches in the order their first system was found.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    // Batch comes first in the order so that each batch's quads are contiguous. The stable sort
    // keeps particles of equal depth in the order they were gathered.
    return a.batch != b.batch ? a.batch < b.batch : a.depth > b.depth;
  });
  vertices_.clear();
  vertices_.reserve(items_.size() * 4);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    Batch& batch = batches_[items_[i].batch];
    // Item i becomes quad i in the vertex buffer. With batches of 3 and 2 quads, firstQuad is 0
    // and 3.
    if (batch.quads == 0) batch.firstQuad = i;
    ++batch.quads;
    ParticleVertex v = items_[i].vertex;
    for (const auto& corner : kCorners) {
      v.corner[0] = corner[0];
      v.corner[1] = corner[1];
      vertices_.push_back(v);
    }
  }

  gl::UseProgram(program_);
  gl::UniformMatrix4fv(uView_, 1, GL_FALSE, camera.WorldToCameraMatrix().m);
  gl::UniformMatrix4fv(uProjection_, 1, GL_FALSE, camera.ProjectionMatrix().m);
  gl::BindVertexArray(vao_);
  EnsureIndices(items_.size());
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(ParticleVertex));
  gl::BufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());

  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LESS);
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  // Alpha has its own source factor so that blending keeps an opaque target opaque: source alpha
  // 0.5 over 1 gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const int mainTexture = Material::MainTextureId();
  for (const Batch& batch : batches_) {
    if (batch.quads == 0) continue;
    GLuint texture = 0;
    Vector2 scale{1, 1}, offset{0, 0};
    if (batch.material)
      if (auto* t = dynamic_cast<Texture2D*>(batch.material->GetTexture(mainTexture))) {
        texture = upload(*t);
        scale = batch.material->GetTextureScale(mainTexture);
        offset = batch.material->GetTextureOffset(mainTexture);
      }
    // Without a Texture2D, or when upload returns 0, the shader draws the round dot.
    gl::Uniform1i(uTextured_, texture ? 1 : 0);
    gl::Uniform4f(uTextureSt_, scale.x, scale.y, offset.x, offset.y);
    if (texture) {
      gl::ActiveTexture(GL_TEXTURE1);
      gl::BindTexture(GL_TEXTURE_2D, texture);
      gl::ActiveTexture(GL_TEXTURE0);
    }
    // The last argument is a byte offset into the index buffer: firstQuad 3 starts at 3 * 6 * 4 =
    // 72.
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quads * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(batch.firstQuad * 6 * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    ++stats.particleBatches;
    stats.particles += static_cast<int>(batch.quads);
  }
  gl::BindVertexArray(0);
  // A depth clear does nothing while depth writes are off, so they are turned back on. The depth
  // test stays on and face culling off.
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
}

}  // namespace eng::detail
