// The see-through pass of a camera: things blended over what is behind them, back to front within their
// sorting order, tested against the opaque depth but leaving it as it is. See-through meshes, sprites,
// world-space canvases and mesh texts draw here.
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer_impl.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace eng {

using detail::SeeThroughKind;

namespace {

// The world canvas's layer decides which cameras draw it, as a renderer's object's layer does.
int CanvasLayer(const Canvas& canvas) { return canvas.GetGameObject()->GetLayer(); }

// The middle of the local rect taken into the world, as the transform's own position need not lie
// there: a rect from (0, 0) to (200, 100) gives the local point (100, 50).
Vector3 RectCentre(const RectTransform& rect) {
  const Rect r = rect.GetRect();
  return rect.LocalToWorldMatrix().MultiplyPoint3x4({r.center().x, r.center().y, 0});
}

}  // namespace

// Adds to seeThrough without clearing or sorting it. Each item keeps its index into the scene's
// list, so it still finds its source after a sort.
void GlRenderer::Impl::GatherSeeThrough(const Camera& camera, const detail::CameraView& view) {
  for (std::size_t i = 0; i < scene.worldCanvases.size(); ++i) {
    const Canvas* canvas = scene.worldCanvases[i].canvas;
    if (!camera.Sees(CanvasLayer(*canvas))) continue;
    const RectTransform* rect = GetRectTransform(canvas->GetGameObject());
    const Vector3 centre = rect ? RectCentre(*rect) : canvas->GetTransform()->GetPosition();
    seeThrough.push_back({SeeThroughKind::Canvas, const_cast<Canvas*>(canvas)->GetRenderOrder(),
                          view.Distance(centre), i});
  }
  for (std::size_t i = 0; i < scene.meshTexts.size(); ++i) {
    const Text* text = scene.meshTexts[i];
    if (!camera.Sees(text->GetGameObject()->GetLayer())) continue;
    seeThrough.push_back({SeeThroughKind::MeshText, 0, view.Distance(RectCentre(*text->GetRectTransform())), i});
  }
}

// Expects seeThrough already in drawing order, since only neighbours merge. After 10 opaque
// instances, meshes A A B A with one material become three commands: first 10 count 2, first 12
// count 1, first 13 count 1. Joining the last A to the others would draw it before B.
void GlRenderer::Impl::BuildSeeThroughCommands(const detail::CameraView& view) {
  BeginFlat();
  seeThroughCommands.clear();
  for (const detail::SeeThroughItem& item : seeThrough) {
    if (item.kind == SeeThroughKind::Mesh) {
      const Renderer* renderer = scene.renderers[item.index];
      GpuMesh* mesh = UploadMesh(*renderer->GetDrawnMesh());
      const Material* material = renderer->GetSharedMaterial();
      if (seeThroughCommands.empty() || seeThroughCommands.back().flat || seeThroughCommands.back().mesh != mesh ||
          seeThroughCommands.back().material != material)
        seeThroughCommands.push_back({false, mesh, material, instances.size(), 0});
      instances.push_back(detail::InstanceOf(renderer->GetTransform()->LocalToWorldMatrix()));
      ++seeThroughCommands.back().count;
      ++stats->meshInstances;
      continue;
    }
    if (seeThroughCommands.empty() || !seeThroughCommands.back().flat) {
      // A fresh batch starts each flat command, so its vertices never extend a batch of the
      // command before, which has a mesh drawn in between.
      batches.push_back({flat.size(), 0, 0});
      seeThroughCommands.push_back({true, nullptr, nullptr, batches.size() - 1, 0});
    }
    AppendSeeThroughFlat(item, view);
    // Counted after the append, which may open more batches for other textures: from first 3 with
    // 5 batches in all, the count is 2.
    seeThroughCommands.back().count = batches.size() - seeThroughCommands.back().first;
  }
}

void GlRenderer::Impl::AppendSeeThroughFlat(const detail::SeeThroughItem& item, const detail::CameraView& view) {
  switch (item.kind) {
    case SeeThroughKind::Canvas: {
      const detail::WorldCanvasRun& run = scene.worldCanvases[item.index];
      ++stats->canvases;
      for (std::size_t k = run.begin; k < run.end; ++k) {
        const UiDrawItem& ui = scene.ui[k];
        if (ui.color.a <= 0) continue;
        // Taken before the append, so the mask cuts this graphic's triangles and not those of
        // earlier ones.
        const std::size_t start = flat.size();
        if (const auto* image = dynamic_cast<const Image*>(ui.graphic)) {
          AppendImage(*image, ui);
        } else if (const auto* text = dynamic_cast<const Text*>(ui.graphic)) {
          // Scaled at each text's own centre, so texts on one canvas can be rasterised at
          // different sizes.
          AppendText(*text, view.PixelsPerUnit(RectCentre(*text->GetRectTransform())), false);
        }
        if (ui.mask) ClipFlatSince(start, *ui.mask);
      }
      break;
    }
    case SeeThroughKind::Sprite:
      AppendSprite(*static_cast<const SpriteRenderer*>(scene.renderers[item.index]));
      break;
    case SeeThroughKind::MeshText: {
      const Text* text = scene.meshTexts[item.index];
      AppendText(*text, view.PixelsPerUnit(RectCentre(*text->GetRectTransform())), false);
      break;
    }
    case SeeThroughKind::Mesh:
      break;  // drawn by the mesh program
  }
}

void GlRenderer::Impl::DrawSeeThroughPass(const detail::CameraView& view) {
  gl::Enable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
  // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Without depth writes, a see-through thing can't hide another drawn after it. Blending stays on
  // and writes stay off on return; a depth clear needs writes on again.
  gl::DepthMask(GL_FALSE);
  for (const detail::SeeThroughCommand& c : seeThroughCommands) {
    if (c.flat) {
      // Flat things show from both sides.
      gl::Disable(GL_CULL_FACE);
      DrawFlatBatches(c.first, c.first + c.count, view.viewProjection);
      // Puts the mesh program back for a mesh command that may follow the flat draw.
      gl::UseProgram(meshProgram);
    } else {
      gl::Enable(GL_CULL_FACE);
      DrawMeshInstances(c.mesh, c.material, c.first, c.count);
    }
  }
}

}  // namespace eng
