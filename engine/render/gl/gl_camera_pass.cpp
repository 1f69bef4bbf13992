#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer_impl.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/sky_gradient.h"

namespace eng {

using detail::SetIdentityAttribPointers;

void GlRenderer::Impl::DrawSky(const SkyGradient& sky, float w, float h) {
  // Rows at every key time reproduce the gradient's piecewise-linear blend exactly.
  std::vector<float> stops{0.0f, 1.0f};
  for (const auto& k : sky.GetGradient().ColorKeys())
    if (k.time > 0 && k.time < 1) stops.push_back(k.time);
  std::sort(stops.begin(), stops.end());
  stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
  BeginFlat();
  UseTexture(0);
  for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
    Color lo = sky.Evaluate(stops[i]), hi = sky.Evaluate(stops[i + 1]);
    lo.a = hi.a = 1;
    const float y0 = stops[i] * h, y1 = stops[i + 1] * h;
    const float s = GlyphAtlas::kSolidX + 1.0f;
    PushFlat(0, y0, s, s, lo, 0);
    PushFlat(0, y1, s, s, hi, 0);
    PushFlat(w, y1, s, s, hi, 0);
    PushFlat(0, y0, s, s, lo, 0);
    PushFlat(w, y1, s, s, hi, 0);
    PushFlat(w, y0, s, s, lo, 0);
  }
  EndItem();
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_CULL_FACE);
  DrawFlat(w, h);
}

void GlRenderer::Impl::DrawCamera(Camera& camera) {
  Rect r = camera.GetRect();
  const float x0 = std::clamp(r.xMin(), 0.0f, 1.0f), y0 = std::clamp(r.yMin(), 0.0f, 1.0f);
  const float x1 = std::clamp(r.xMax(), 0.0f, 1.0f), y1 = std::clamp(r.yMax(), 0.0f, 1.0f);
  const int vx = static_cast<int>(std::lround(x0 * width)), vy = static_cast<int>(std::lround(y0 * height));
  const int vw = static_cast<int>(std::lround(x1 * width)) - vx;
  const int vh = static_cast<int>(std::lround(y1 * height)) - vy;
  if (vw <= 0 || vh <= 0) return;
  ++stats->cameras;
  gl::Viewport(vx, vy, vw, vh);
  gl::Scissor(vx, vy, vw, vh);
  gl::Enable(GL_SCISSOR_TEST);
  gl::DepthMask(GL_TRUE);

  const CameraClearFlags flags = camera.GetClearFlags();
  const SkyGradient* sky = camera.Sky();
  const bool fillsBackground = flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor;
  if (fillsBackground && sky) {
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    DrawSky(*sky, static_cast<float>(vw), static_cast<float>(vh));
  } else if (fillsBackground) {
    // There are no skybox materials: a camera asking for one gets its background colour.
    const Color c = camera.GetBackgroundColor();
    gl::ClearColor(c.r, c.g, c.b, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (flags == CameraClearFlags::Depth) {
    gl::Clear(GL_DEPTH_BUFFER_BIT);
  }

  // Gather instances per (pass, mesh): opaque first, then see-through ones over them.
  struct Group {
    GpuMesh* mesh = nullptr;
    std::vector<MeshInstance> items;
  };
  std::map<std::pair<int, std::uint64_t>, Group> groups;
  const int mainColor = Material::MainColorId();
  for (Renderer* renderer : camera.VisibleRenderers()) {
    auto* meshRenderer = dynamic_cast<MeshRenderer*>(renderer);
    if (!meshRenderer) continue;
    Mesh* mesh = meshRenderer->GetDrawnMesh();
    const Material* material = meshRenderer->GetSharedMaterial();
    if (!mesh || !material || mesh->TriangleCount() == 0) continue;
    const Color c = material->HasProperty(mainColor) ? material->GetColor(mainColor) : Color::White();
    if (c.a <= 0) continue;
    const int pass = c.a < 1 ? 1 : 0;
    Group& group = groups[{pass, mesh->GetInstanceId()}];
    if (!group.mesh) group.mesh = UploadMesh(*mesh);
    MeshInstance instance;
    const Matrix4x4 model = meshRenderer->GetTransform()->LocalToWorldMatrix();
    std::memcpy(instance.model, model.m, sizeof instance.model);
    instance.color[0] = c.r;
    instance.color[1] = c.g;
    instance.color[2] = c.b;
    instance.color[3] = c.a;
    group.items.push_back(instance);
    ++stats->meshInstances;
  }

  instances.clear();
  std::vector<std::size_t> offsets;
  for (auto& [key, group] : groups) {
    offsets.push_back(instances.size());
    instances.insert(instances.end(), group.items.begin(), group.items.end());
  }
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)), nullptr,
                 GL_STREAM_DRAW);
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                    instances.data());

  gl::UseProgram(meshProgram);
  const Matrix4x4 view = camera.WorldToCameraMatrix();
  const Matrix4x4 projection = camera.ProjectionMatrix();
  gl::UniformMatrix4fv(uView, 1, GL_FALSE, view.m);
  gl::UniformMatrix4fv(uProjection, 1, GL_FALSE, projection.m);
  const Vector3 light = options.lightDirection.Normalized();
  gl::Uniform3f(uLightDirection, light.x, light.y, light.z);
  gl::Uniform3f(uLightColor, options.lightColor.r, options.lightColor.g, options.lightColor.b);
  const RenderSettingsValues& settings = RenderSettings::Values();
  gl::Uniform3f(uAmbient, settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b);
  gl::Uniform1i(uFogMode, settings.fog ? static_cast<int>(settings.fogMode) : 0);
  gl::Uniform3f(uFogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
  gl::Uniform3f(uFogParams, settings.fogStartDistance, settings.fogEndDistance, settings.fogDensity);

  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LESS);
  // Triangles wind clockwise seen from the front, and the projection keeps that on screen.
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_BACK);
  gl::FrontFace(GL_CW);
  std::size_t index = 0;
  for (auto& [key, group] : groups) {
    const bool seeThrough = key.first == 1;
    if (seeThrough) {
      gl::Enable(GL_BLEND);
      gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      gl::DepthMask(GL_FALSE);
    } else {
      gl::Disable(GL_BLEND);
      gl::DepthMask(GL_TRUE);
    }
    gl::BindVertexArray(group.mesh->vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    SetIdentityAttribPointers(3, offsets[index++] * sizeof(MeshInstance));
    gl::DrawElementsInstanced(GL_TRIANGLES, group.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(group.items.size()));
    ++stats->drawCalls;
    ++stats->meshBatches;
  }
  particles.Draw(camera, *stats, [this](Texture2D& t) { return UploadTexture(t); });
  gl::BindVertexArray(0);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_CULL_FACE);
}

}  // namespace eng
