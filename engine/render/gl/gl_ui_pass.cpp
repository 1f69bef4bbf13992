/*
 * Draws the screen-space overlay UI. DrawUi walks the sorted draw list from a given index, lets
 * images, texts and carets append triangles to one flat batch, clips each masked item's share of
 * it, and draws the batch once at the end. Each append method selects its texture before pushing
 * vertices and closes with EndItem. Positions are transformed here, so one transform serves the
 * whole batch.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/render/gl/gl_renderer_impl.h"
#include "engine/render/gl/image_fill.h"
#include "engine/render/gl/text_layout.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/ui_draw_list.h"

namespace eng {

void GlRenderer::Impl::AppendImage(const Image& image, const UiDrawItem& item) {
  const RectTransform* rt = image.GetRectTransform();
  if (!rt) return;
  UseTexture(0);
  const Matrix4x4 toWorld = rt->LocalToWorldMatrix();
  const Rect drawRect = image.GetDrawRect();
  // The buffer is shared between calls and AppendImageFill only appends, so it must be emptied
  // first.
  triangles.clear();
  AppendImageFill(image, drawRect, triangles);
  if (triangles.empty()) return;

  const Sprite* sprite = image.sprite;
  Texture2D* texture = sprite ? sprite->GetTexture() : nullptr;
  const bool textured = HasImage(texture);
  if (textured) UseTexture(UploadTexture(*texture));
  const Rect uv = textured ? sprite->UvRect() : Rect{};
  const float solid = GlyphAtlas::kSolidX + 1.0f;
  for (const Vector2& p : triangles) {
    const Vector3 w = toWorld.MultiplyPoint3x4({p.x, p.y, 0});
    if (textured) {
      // Texture coordinates follow from the point's place in the whole draw rectangle, so a
      // partial fill crops the picture instead of squeezing it. A horizontal fill of 0.25 from the
      // left has points at fx 0 and 0.25 and shows the left quarter of the sprite.
      const float fx = drawRect.width > 0 ? (p.x - drawRect.x) / drawRect.width : 0;
      const float fy = drawRect.height > 0 ? (p.y - drawRect.y) / drawRect.height : 0;
      PushFlat(w, uv.x + fx * uv.width, uv.y + fy * uv.height, item.color, 1);
    } else {
      PushFlat(w, solid, solid, item.color, 0);
    }
  }
  EndItem();
  // Counts one per image, however many triangles its fill took.
  ++stats->uiQuads;
}

// The focused text field's caret: a bar just after its text, above it.
void GlRenderer::Impl::AppendCaret(const Text& text) {
  TextCaret caret;
  const RectTransform* rt = text.GetRectTransform();
  if (!rt || !FindTextCaret(text, caret) || caret.color.a <= 0) return;
  const Matrix4x4 toWorld = rt->LocalToWorldMatrix();
  const Rect r = caret.rect;
  const Vector3 bl = toWorld.MultiplyPoint3x4({r.xMin(), r.yMin(), 0});
  const Vector3 tl = toWorld.MultiplyPoint3x4({r.xMin(), r.yMax(), 0});
  const Vector3 tr = toWorld.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
  const Vector3 br = toWorld.MultiplyPoint3x4({r.xMax(), r.yMin(), 0});
  const float solid = GlyphAtlas::kSolidX + 1.0f;
  UseTexture(0);
  PushQuad(bl, tl, tr, br, {solid, solid}, {solid, solid}, caret.color, 0);
  EndItem();
  ++stats->uiQuads;
}

void GlRenderer::Impl::AppendText(const Text& text, float pixelsPerUnit, bool snapToPixels) {
  if (!atlas) {
    // The flag limits this message to once, since texts come here again every frame.
    if (!warnedNoFont) Log::Error("GlRenderer: no font found, texts are not drawn");
    warnedNoFont = true;
    return;
  }
  const RectTransform* rt = text.GetRectTransform();
  if (!rt) return;
  const std::vector<TextRun> runs = text.GetRuns();
  if (runs.empty()) return;
  const Rect rect = rt->GetRect();
  const TextLayout layout = LayOutText(TextMetrics::Current(), runs, rect, text.alignment,
                                       text.wrap ? rect.width : 0, text.lineSpacing, atlas->AscentPerPixel(),
                                       atlas->DescentPerPixel());
  if (layout.glyphs.empty()) return;

  const Matrix4x4 toWorld = rt->LocalToWorldMatrix();
  // Pixels per text unit: glyphs are rasterised at the size they cover on screen.
  const float scale = Vector3{toWorld.m[0], toWorld.m[1], toWorld.m[2]}.Magnitude() * pixelsPerUnit;
  // Written as a negation so that NaN is refused along with zero.
  if (!(scale > 0)) return;
  // Both terms that mix x and y must be zero; rotated or sheared text is left unsnapped.
  const bool axisAligned = snapToPixels && toWorld.m[1] == 0 && toWorld.m[4] == 0;
  // Glyphs take their colour from their run, not from the draw item, so the group's alpha has to
  // be multiplied in here.
  const float groupAlpha = CanvasGroup::GetGroupAlpha(*text.GetGameObject());
  UseTexture(0);
  for (const LaidOutGlyph& g : layout.glyphs) {
    const TextRun& run = runs[static_cast<std::size_t>(g.run)];
    // With a scale of 1.5, font size 14 is rasterised at 21 pixels.
    int pixelSize = static_cast<int>(std::lround(g.fontSize * scale));
    // In the world a text's size on screen changes as it moves; steps of 4 pixels keep the atlas from
    // filling with every size in between.
    if (!snapToPixels) pixelSize = std::max(8, (pixelSize + 3) / 4 * 4);
    const GlyphAtlas::Glyph& glyph = atlas->Get(g.codePoint, pixelSize, run.bold, run.italic);
    // Spaces have no bitmap, and neither has a glyph that a full atlas could not take. Layout has
    // already placed the others, so skipping one does not shift them.
    if (glyph.width == 0 || glyph.height == 0) continue;
    // The font size was rounded to whole pixels; stretch back so the text covers what layout measured.
    const float unit = g.fontSize / (static_cast<float>(pixelSize) > 0 ? static_cast<float>(pixelSize) : 1.0f);
    // Bitmap pixels go back to text units: at font size 14 rasterised at 21, unit is 2/3, so a
    // bitmap 12 pixels wide spans 8 units, which the scale of 1.5 turns into 12 pixels again.
    const float left = g.x + static_cast<float>(glyph.bearingX) * unit;
    const float top = g.baseline + static_cast<float>(glyph.bearingY) * unit;
    const float right = left + static_cast<float>(glyph.width) * unit;
    const float bottom = top - static_cast<float>(glyph.height) * unit;
    Vector3 tl = toWorld.MultiplyPoint3x4({left, top, 0});
    Vector3 tr = toWorld.MultiplyPoint3x4({right, top, 0});
    Vector3 bl = toWorld.MultiplyPoint3x4({left, bottom, 0});
    Vector3 br = toWorld.MultiplyPoint3x4({right, bottom, 0});
    if (axisAligned) {
      // Whole-pixel placement keeps upright glyphs sharp.
      const Vector3 snap{std::round(tl.x) - tl.x, std::round(tl.y) - tl.y, 0};
      // All four corners move by the top-left corner's rounding error, so the glyph keeps its
      // size.
      tl += snap;
      tr += snap;
      bl += snap;
      br += snap;
    }
    Color c = run.color;
    c.a *= groupAlpha;
    if (c.a <= 0) continue;
    // These stay in atlas pixels because a later glyph may still grow the atlas; the shader
    // divides by the texture's size when the batch is drawn.
    const float u0 = static_cast<float>(glyph.atlasX), v0 = static_cast<float>(glyph.atlasY);
    const float u1 = u0 + static_cast<float>(glyph.width), v1 = v0 + static_cast<float>(glyph.height);
    // Atlas rows run top down.
    PushQuad(bl, tl, tr, br, {u0, v1}, {u1, v0}, c, 0);
    ++stats->uiQuads;
  }
  EndItem();
}

// Returns the index of the first item not handled, so a later call can carry on from there.
// Without `below` the walk runs to the end of the list.
std::size_t GlRenderer::Impl::DrawUi(std::size_t first, std::optional<int> below) {
  BeginFlat();
  const Canvas* lastCanvas = nullptr;
  std::size_t end = first;
  // The list runs in ascending canvas order, so the items below an order come first.
  for (; end < scene.ui.size(); ++end) {
    const UiDrawItem& item = scene.ui[end];
    if (below && item.canvas && item.canvas->sortingOrder >= *below) break;
    if (!item.canvas || !item.graphic) continue;
    // World-space canvases were drawn in the cameras' passes.
    const Canvas* root = const_cast<Canvas*>(item.canvas)->GetRootCanvas();
    // A nested canvas follows its root's render mode, while the sorting order tested above is its
    // own.
    if ((root ? root : item.canvas)->renderMode != CanvasRenderMode::ScreenSpaceOverlay) continue;
    if (item.color.a <= 0) continue;
    // Counts changes of canvas along the list, so a canvas that comes back after another one
    // counts again.
    if (item.canvas != lastCanvas) {
      ++stats->canvases;
      lastCanvas = item.canvas;
    }
    // Marks where this item's vertices begin, so the mask clips them and a text's caret but
    // nothing appended earlier.
    const std::size_t start = flat.size();
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
      AppendImage(*image, item);
    } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
      AppendText(*text, 1, true);
      AppendCaret(*text);
    }
    if (item.mask) ClipFlatSince(start, *item.mask);
  }
  if (flat.empty()) return end;
  // The overlay covers the whole drawable, whatever state an earlier pass left. Culling is off
  // because a mirrored transform reverses a quad's winding.
  gl::Viewport(0, 0, width, height);
  gl::Disable(GL_SCISSOR_TEST);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  // Alpha has its own source factor of one so that an opaque target stays opaque: source 0.5 over
  // 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Overlay canvases are laid out in pixels of eng::Screen; the drawable may differ (high-DPI windows).
  DrawFlat(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  gl::Disable(GL_BLEND);
  return end;
}

}  // namespace eng
