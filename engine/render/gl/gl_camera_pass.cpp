// A camera's frame: its clear or sky, then the opaque pass. The see-through pass is gl_see_through_pass.cpp.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer_impl.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/sky_gradient.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace eng {

using detail::SetIdentityAttribPointers;

// Rebuilds the lists that the cameras then draw from. GatherRenderers records see-through items as
// indexes into scene.renderers, and the lists hold raw pointers, so the scene must not be
// regathered or its objects destroyed between gathering and drawing.
void GlRenderer::Impl::GatherScene() {
  scene.Clear();
  if (const Engine* engine = Engine::Current()) {
    engine->ForEachObject(false, [&](GameObject* g) {
      for (const auto& c : g->Components()) {
        if (!c->IsAlive()) continue;
        if (auto* r = dynamic_cast<Renderer*>(c.get())) {
          if (r->IsDrawable()) scene.renderers.push_back(r);
        } else if (const auto* t = dynamic_cast<const Text*>(c.get())) {
          if (t->IsEnabled() && t->GetRectTransform() && !t->GetCanvas()) scene.meshTexts.push_back(t);
        }
      }
    });
  }
  scene.ui = CollectUiDrawList();
  for (std::size_t i = 0; i < scene.ui.size(); ++i) {
    const Canvas* canvas = scene.ui[i].canvas;
    if (!canvas) continue;
    const Canvas* root = const_cast<Canvas*>(canvas)->GetRootCanvas();
    // The root canvas decides the mode, so a nested canvas counts as world space exactly when its
    // root does.
    if ((root ? root : canvas)->renderMode != CanvasRenderMode::WorldSpace) continue;
    // Merges neighbouring items of one canvas into half-open ranges. Canvases A, A, B, A at 3 to 6
    // give A [3,5), B [5,6), A [6,7). The end check also splits a run when a skipped item lies
    // between, so no range covers an item that isn't its own.
    if (scene.worldCanvases.empty() || scene.worldCanvases.back().canvas != canvas ||
        scene.worldCanvases.back().end != i)
      scene.worldCanvases.push_back({canvas, i, i});
    scene.worldCanvases.back().end = i + 1;
  }
}

void GlRenderer::Impl::DrawSky(const SkyGradient& sky, float w, float h) {
  // Rows at every key time reproduce the gradient's piecewise-linear blend exactly.
  std::vector<float> stops{0.0f, 1.0f};
  for (const auto& k : sky.GetGradient().ColorKeys())
    if (k.time > 0 && k.time < 1) stops.push_back(k.time);
  std::sort(stops.begin(), stops.end());
  // Two keys at the same time would otherwise add a strip of no height. One key at 0.5 on a
  // 600-pixel view leaves two strips, 0 to 300 and 300 to 600.
  stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
  BeginFlat();
  UseTexture(0);
  for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
    Color lo = sky.Evaluate(stops[i]), hi = sky.Evaluate(stops[i + 1]);
    lo.a = hi.a = 1;
    const float y0 = stops[i] * h, y1 = stops[i + 1] * h;
    // One value serves as both texture coordinates of every vertex, so the texture adds no
    // variation and the gradient comes from the vertex colours alone.
    const float s = GlyphAtlas::kSolidX + 1.0f;
    PushFlat(0, y0, s, s, lo, 0);
    PushFlat(0, y1, s, s, hi, 0);
    PushFlat(w, y1, s, s, hi, 0);
    PushFlat(0, y0, s, s, lo, 0);
    PushFlat(w, y1, s, s, hi, 0);
    PushFlat(w, y0, s, s, lo, 0);
  }
  EndItem();
  // With the depth test off GL writes no depth either, so the sky leaves the freshly cleared depth
  // buffer untouched for the meshes.
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_CULL_FACE);
  DrawFlat(w, h);
}

// Sets uniforms on the program in use, so SetMeshProgram has to run first. Uniforms persist
// between draws; each one is written even for a null material, or the previous material's value
// would carry over.
void GlRenderer::Impl::ApplyMaterial(const Material* material) {
  static const int kOverrideColor = PropertyToID("_OverrideColor");
  static const int kOverrideColorLerp = PropertyToID("_OverrideColorLerp");
  static const int kOverrideMainTex = PropertyToID("_OverrideMainTex");
  static const int kOverrideMainColorsLerp = PropertyToID("_OverrideMainColorsLerp");
  const int mainColor = Material::MainColorId(), mainTex = Material::MainTextureId();
  const Color c = material && material->HasProperty(mainColor) ? material->GetColor(mainColor) : Color::White();
  gl::Uniform4f(uColor, c.r, c.g, c.b, c.a);
  const Color o = material ? material->GetColor(kOverrideColor) : Color::Clear();
  gl::Uniform4f(uOverrideColor, o.r, o.g, o.b, o.a);
  gl::Uniform1f(uOverrideColorLerp, material ? Mathf::Clamp01(material->GetFloat(kOverrideColorLerp)) : 0.0f);
  gl::Uniform1f(uOverrideMainColorsLerp,
                material ? Mathf::Clamp01(material->GetFloat(kOverrideMainColorsLerp)) : 0.0f);
  const auto bind = [&](int property, GLenum unit, GLint stUniform) {
    // Resolved before the texture unit is switched, so if the lookup binds a texture itself, that
    // binding doesn't land on the unit being set up. The lambda ends on unit 0 again for the same
    // reason.
    const GLuint texture = TextureOrWhite(material ? material->GetTexture(property) : nullptr);
    const Vector2 scale = material ? material->GetTextureScale(property) : Vector2{1, 1};
    const Vector2 offset = material ? material->GetTextureOffset(property) : Vector2{0, 0};
    gl::Uniform4f(stUniform, scale.x, scale.y, offset.x, offset.y);
    gl::ActiveTexture(unit);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::ActiveTexture(GL_TEXTURE0);
  };
  bind(mainTex, GL_TEXTURE2, uMainTexST);
  bind(kOverrideMainTex, GL_TEXTURE3, uOverrideMainTexST);
}

// A sort key, comparable only within one camera: depth along the view when orthographic, squared
// distance when perspective (an offset of 3, 4, 0 gives 25), which orders like the distance
// without a square root.
float detail::CameraView::Distance(const Vector3& p) const {
  const Vector3 d = p - eye;
  return orthographic ? Vector3::Dot(d, forward) : d.SqrMagnitude();
}

// Divides the viewport height by the height of the view in world units at the point. For 600
// pixels, orthographic size 5 gives 60; a 90 degree lens at depth 10 gives 600 / 20 = 30. Points
// nearer than the near plane, or behind the eye, count as on it, which avoids a zero or negative
// depth.
float detail::CameraView::PixelsPerUnit(const Vector3& p) const {
  if (orthographic) return viewportHeight / (2 * std::max(orthographicSize, 1e-4f));
  const float depth = std::max(Vector3::Dot(p - eye, forward), nearClip);
  return viewportHeight / (2 * depth * std::max(tanHalfFov, 1e-4f));
}

// Clears or paints the background, gathers and sorts the items, uploads all instance and flat
// data, then draws opaque meshes, see-through items and particles in that order.
void GlRenderer::Impl::DrawCamera(Camera& camera) {
  Rect r = camera.GetRect();
  const float x0 = std::clamp(r.xMin(), 0.0f, 1.0f), y0 = std::clamp(r.yMin(), 0.0f, 1.0f);
  const float x1 = std::clamp(r.xMax(), 0.0f, 1.0f), y1 = std::clamp(r.yMax(), 0.0f, 1.0f);
  const int vx = static_cast<int>(std::lround(x0 * width)), vy = static_cast<int>(std::lround(y0 * height));
  // The size is the difference of rounded edges, so cameras that share an edge neither overlap nor
  // leave a gap. On 101 pixels split at 0.5, the left gets 0 to 51 and the right 51 to 101;
  // rounding the widths separately would give 51 twice.
  const int vw = static_cast<int>(std::lround(x1 * width)) - vx;
  const int vh = static_cast<int>(std::lround(y1 * height)) - vy;
  if (vw <= 0 || vh <= 0) return;
  ++stats->cameras;
  gl::Viewport(vx, vy, vw, vh);
  // glClear ignores the viewport but obeys the scissor box, so without this a camera on part of
  // the screen would clear all of it.
  gl::Scissor(vx, vy, vw, vh);
  gl::Enable(GL_SCISSOR_TEST);
  // A depth clear obeys the depth mask and would do nothing with writes off.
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
    // Colour stays, so this camera draws over earlier ones. With Nothing, no branch runs and the
    // old depth still hides what lies behind it.
    gl::Clear(GL_DEPTH_BUFFER_BIT);
  }

  detail::CameraView view;
  view.view = camera.WorldToCameraMatrix();
  view.projection = camera.ProjectionMatrix();
  view.viewProjection = view.projection * view.view;
  view.eye = camera.GetTransform()->GetPosition();
  view.forward = camera.GetTransform()->Forward();
  view.orthographic = camera.IsOrthographic();
  view.viewportHeight = static_cast<float>(vh);
  view.tanHalfFov = std::tan(camera.GetFieldOfView() * Mathf::Deg2Rad * 0.5f);
  view.orthographicSize = camera.GetOrthographicSize();
  view.nearClip = camera.GetNearClipPlane();

  opaque.clear();
  seeThrough.clear();
  GatherRenderers(camera, view);
  GatherSeeThrough(camera, view);
  std::stable_sort(seeThrough.begin(), seeThrough.end(),
                   [](const detail::SeeThroughItem& a, const detail::SeeThroughItem& b) {
                     // Sorting order wins over distance, then farther items go first so nearer
                     // ones blend over them. Full ties keep the order they were gathered in.
                     if (a.order != b.order) return a.order < b.order;
                     return a.distance > b.distance;
                   });

  instances.clear();
  opaqueOffsets.clear();
  for (auto& [key, group] : opaque) {
    // Groups of 3, 2 and 4 instances get offsets 0, 3 and 5. DrawOpaquePass pairs offsets with
    // groups by walking the map in this same order, so the map must not change before then.
    opaqueOffsets.push_back(instances.size());
    instances.insert(instances.end(), group.items.begin(), group.items.end());
  }
  // Has to come before the uploads below, so that any instances or flat vertices it adds are
  // included in them.
  BuildSeeThroughCommands(view);
  if (!instances.empty()) {
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Null data asks for fresh storage, so the driver need not wait for earlier draws still
    // reading the old contents.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)), nullptr,
                   GL_STREAM_DRAW);
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                      instances.data());
  }
  UploadFlat();
  if (!instances.empty() || !seeThroughCommands.empty()) {
    SetMeshProgram(view);
    DrawOpaquePass();
    DrawSeeThroughPass(view);
  }
  // Particles sort and blend their own quads, over everything else the camera drew.
  particles.Draw(camera, *stats, [this](Texture2D& t) { return UploadTexture(t); });
  gl::BindVertexArray(0);
  // Restores the state that the passes above change, so what draws next doesn't inherit it.
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_CULL_FACE);
  gl::DepthFunc(GL_LESS);
}

void GlRenderer::Impl::GatherRenderers(const Camera& camera, const detail::CameraView& view) {
  for (std::size_t i = 0; i < scene.renderers.size(); ++i) {
    Renderer* renderer = scene.renderers[i];
    if (!camera.Sees(renderer->GetGameObject()->GetLayer())) continue;
    // Sprites branch off before the mesh and material checks, so they are queued even where those
    // checks would drop a renderer.
    if (dynamic_cast<SpriteRenderer*>(renderer)) {
      seeThrough.push_back({detail::SeeThroughKind::Sprite, renderer->GetSortingOrder(),
                            view.Distance(renderer->GetBounds().center), i});
      continue;
    }
    Mesh* mesh = renderer->GetDrawnMesh();
    const Material* material = renderer->GetSharedMaterial();
    if (!mesh || !material || mesh->TriangleCount() == 0) continue;
    const int mainColor = Material::MainColorId();
    if (material->HasProperty(mainColor) && material->GetColor(mainColor).a <= 0) continue;
    if (material->IsSeeThrough()) {
      seeThrough.push_back({detail::SeeThroughKind::Mesh, renderer->GetSortingOrder(),
                            view.Distance(renderer->GetBounds().center), i});
      continue;
    }
    // Renderers sharing both mesh and material fall into one group and become one instanced draw.
    // A new group has a null mesh, so the upload is requested when its first member arrives.
    detail::OpaqueGroup& group = opaque[{mesh->GetInstanceId(), material->GetInstanceId()}];
    if (!group.mesh) {
      group.mesh = UploadMesh(*mesh);
      group.material = material;
    }
    group.items.push_back(detail::InstanceOf(renderer->GetTransform()->LocalToWorldMatrix()));
    ++stats->meshInstances;
  }
}

// Sets what all mesh draws of one camera share; ApplyMaterial adds the rest per draw. The program
// is bound first because glUniform calls act on the current one.
void GlRenderer::Impl::SetMeshProgram(const detail::CameraView& view) {
  gl::UseProgram(meshProgram);
  gl::UniformMatrix4fv(uView, 1, GL_FALSE, view.view.m);
  gl::UniformMatrix4fv(uProjection, 1, GL_FALSE, view.projection.m);
  const Vector3 light = options.lightDirection.Normalized();
  gl::Uniform3f(uLightDirection, light.x, light.y, light.z);
  gl::Uniform3f(uLightColor, options.lightColor.r, options.lightColor.g, options.lightColor.b);
  const RenderSettingsValues& settings = RenderSettings::Values();
  gl::Uniform3f(uAmbient, settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b);
  gl::Uniform1i(uFogMode, settings.fog ? static_cast<int>(settings.fogMode) : 0);
  gl::Uniform3f(uFogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
  gl::Uniform3f(uFogParams, settings.fogStartDistance, settings.fogEndDistance, settings.fogDensity);
}

void GlRenderer::Impl::DrawMeshInstances(GpuMesh* mesh, const Material* material, std::size_t first,
                                         std::size_t count) {
  ApplyMaterial(material);
  gl::BindVertexArray(mesh->vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // GL 3.3 instanced draws have no base instance, so the attribute pointers are moved to the
  // group's first instance instead. The calls record into the bound vertex array and take the
  // bound array buffer, so both binds must come first.
  SetIdentityAttribPointers(3, first * sizeof(MeshInstance));
  gl::DrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  ++stats->drawCalls;
  ++stats->meshBatches;
}

void GlRenderer::Impl::DrawOpaquePass() {
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  // Triangles wind clockwise seen from the front, and the projection keeps that on screen.
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_BACK);
  // GL's default front face is counter-clockwise; with it, back-face culling would remove the
  // visible sides.
  gl::FrontFace(GL_CW);
  gl::Disable(GL_BLEND);
  // Depth written here lets later depth-tested draws be hidden behind opaque meshes.
  gl::DepthMask(GL_TRUE);
  std::size_t index = 0;
  for (auto& [key, group] : opaque)
    DrawMeshInstances(group.mesh, group.material, opaqueOffsets[index++], group.items.size());
}

}  // namespace eng
