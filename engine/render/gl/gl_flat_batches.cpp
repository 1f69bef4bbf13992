/*
 * Gathers triangles in one vertex list, splits them into batches by texture and draws each batch
 * with one GL call. BeginFlat empties the lists, UseTexture picks or opens a batch, and
 * ClipFlatSince cuts the newest vertices to a mask and its parents. The list must reach the GPU
 * through UploadFlat before DrawFlatBatches runs; DrawFlat does both for pixel coordinates. The
 * lists are the renderer's shared state, so BeginFlat discards whatever was gathered before.
 */
#include <array>

#include "engine/render/gl/gl_renderer_impl.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {

// A corner of a polygon being clipped: the vertex and where it lies in the mask's plane.
struct ClipCorner {
  detail::FlatVertex v;
  Vector2 local;
};

// Blends the vertex as ten consecutive floats starting at x, so x must stay its first field.
ClipCorner Between(const ClipCorner& a, const ClipCorner& b, float t) {
  ClipCorner c;
  const float* pa = &a.v.x;
  const float* pb = &b.v.x;
  float* pc = &c.v.x;
  static_assert(sizeof(detail::FlatVertex) == 10 * sizeof(float), "every field of a flat vertex is a float");
  for (int i = 0; i < 10; ++i) pc[i] = pa[i] + (pb[i] - pa[i]) * t;
  c.local = a.local + (b.local - a.local) * t;
  return c;
}

// Keeps the part of `in` where distance(corner) >= 0 (one side of one edge of the mask).
template <class Distance>
std::size_t ClipAgainst(const ClipCorner* in, std::size_t n, ClipCorner* out, Distance distance) {
  std::size_t m = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const ClipCorner& a = in[i];
    const ClipCorner& b = in[(i + 1) % n];
    const float da = distance(a.local), db = distance(b.local);
    if (da >= 0) out[m++] = a;
    // The signs differ here, so da - db cannot be zero. With da = 3 and db = -1, t is 3 / 4, the
    // point where the distance reaches 0.
    if ((da >= 0) != (db >= 0)) out[m++] = Between(a, b, da / (da - db));
  }
  return m;
}

}  // namespace

// The vertices from start on must be whole triangles. Each pass replaces them with the part inside
// one mask and the next parent cuts that result, so what remains lies inside every mask that has a
// RectTransform.
void GlRenderer::Impl::ClipFlatSince(std::size_t start, const RectMask2D& mask) {
  for (const RectMask2D* m = &mask; m; m = m->ParentMask()) {
    const RectTransform* rt = GetRectTransform(m->GetGameObject());
    if (!rt) continue;
    const Matrix4x4 toLocal = rt->WorldToLocalMatrix();
    const Rect r = rt->GetRect();
    clipped.clear();
    // A triangle cut by four edges has at most seven corners.
    std::array<ClipCorner, 8> a{}, b{};
    for (std::size_t t = start; t + 2 < flat.size(); t += 3) {
      for (std::size_t k = 0; k < 3; ++k) {
        const detail::FlatVertex& v = flat[t + k];
        const Vector3 p = toLocal.MultiplyPoint3x4({v.x, v.y, v.z});
        a[k] = {v, {p.x, p.y}};
      }
      std::size_t n = 3;
      n = ClipAgainst(a.data(), n, b.data(), [&](Vector2 p) { return p.x - r.xMin(); });
      n = ClipAgainst(b.data(), n, a.data(), [&](Vector2 p) { return r.xMax() - p.x; });
      n = ClipAgainst(a.data(), n, b.data(), [&](Vector2 p) { return p.y - r.yMin(); });
      n = ClipAgainst(b.data(), n, a.data(), [&](Vector2 p) { return r.yMax() - p.y; });
      // A fan around corner 0: five corners give (0,1,2), (0,2,3) and (0,3,4). A triangle outside
      // the mask has no corners left and adds nothing.
      for (std::size_t k = 1; k + 1 < n; ++k) clipped.insert(clipped.end(), {a[0].v, a[k].v, a[k + 1].v});
    }
    flat.resize(start);
    flat.insert(flat.end(), clipped.begin(), clipped.end());
  }
  if (!batches.empty()) EndItem();
}

void GlRenderer::Impl::BeginFlat() {
  flat.clear();
  batches.clear();
}

// Starts a new batch only when a texture is needed that differs from the one the batch already uses.
void GlRenderer::Impl::UseTexture(GLuint texture) {
  // Texture 0 means none is needed, which fits any batch: requests for 0, 5, 0 and 7 give two
  // batches, the first taking texture 5 at the second request.
  if (batches.empty() || (texture && batches.back().texture && batches.back().texture != texture)) {
    // The batch starts at the current vertex count, so call this before adding the item's
    // vertices.
    batches.push_back({flat.size(), 0, texture});
  } else if (texture) {
    batches.back().texture = texture;
  }
}

void GlRenderer::Impl::UploadFlat() {
  if (flat.empty()) return;
  gl::BindBuffer(GL_ARRAY_BUFFER, flatVbo);
  // Orphaning keeps the driver from waiting on last frame's draw.
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flat.size() * sizeof(FlatVertex)), nullptr,
                 GL_STREAM_DRAW);
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(flat.size() * sizeof(FlatVertex)), flat.data());
}

void GlRenderer::Impl::DrawFlatBatches(std::size_t firstBatch, std::size_t lastBatch, const Matrix4x4& transform) {
  if (flat.empty() || firstBatch >= lastBatch) return;
  UploadAtlas();
  gl::UseProgram(flatProgram);
  gl::UniformMatrix4fv(uTransform, 1, GL_FALSE, transform.m);
  gl::BindVertexArray(flatVao);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, atlasTexture);
  for (std::size_t i = firstBatch; i < lastBatch && i < batches.size(); ++i) {
    const FlatBatch& b = batches[i];
    if (b.count == 0) continue;
    gl::ActiveTexture(GL_TEXTURE1);
    // A batch without a texture binds the atlas, so unit 1 does not keep the previous batch's
    // texture.
    gl::BindTexture(GL_TEXTURE_2D, b.texture ? b.texture : atlasTexture);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++stats->drawCalls;
  }
  gl::BindVertexArray(0);
}

void GlRenderer::Impl::DrawFlat(float targetWidth, float targetHeight) {
  UploadFlat();
  // Pixels (origin bottom-left) to clip space.
  const Matrix4x4 pixels = Matrix4x4::Ortho(0, targetWidth, 0, targetHeight, -1, 1);
  DrawFlatBatches(0, batches.size(), pixels);
}

}  // namespace eng
