#include "engine/render/gl/gl_renderer_impl.h"

namespace eng {

void GlRenderer::Impl::BeginFlat() {
  flat.clear();
  batches.clear();
}

// Starts a new batch only when a texture is needed that differs from the one the batch already uses.
void GlRenderer::Impl::UseTexture(GLuint texture) {
  if (batches.empty() || (texture && batches.back().texture && batches.back().texture != texture)) {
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
