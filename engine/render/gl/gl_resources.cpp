/*
 * Makes and frees the renderer's GL objects and keeps GPU copies in step with their CPU sources.
 * Init comes first, with a GL context current: it makes the programs, shared buffers and fixed
 * textures that the later calls bind. Meshes, textures and the glyph atlas are compared by version
 * number and uploaded again when it differs. Asking for a mesh or texture stamps it with the
 * current frame, and EvictUnused frees by that stamp. BindTarget and ResolveTarget bracket the
 * drawing, with the window's framebuffer taking over when there is no multisampled one.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include "engine/render/gl/gl_renderer_impl.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/gl/png_file.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/ui/freetype_text_metrics.h"

namespace eng {

using detail::BuildProgram;
using detail::kEvictAfterFrames;
using detail::MeshVertex;
using detail::SetIdentityAttribPointers;

namespace {

// A requested path wins without a look at the disk; an empty result makes Init go without an
// atlas.
std::string FindFont(const std::string& requested) {
  if (!requested.empty()) return requested;
  // Draw with the font the layouts measured with, when they measure with one.
  if (const auto* metrics = dynamic_cast<const FreeTypeTextMetrics*>(&TextMetrics::Current()))
    return metrics->Path().string();
  // With an error_code, exists answers false for a path it can't examine instead of throwing, so
  // the search goes on.
  std::error_code ec;
  for (const auto& candidate : FreeTypeTextMetrics::DefaultFontCandidates())
    if (std::filesystem::exists(candidate, ec)) return candidate.string();
  return GlyphAtlas::FindDefaultFont();
}

}  // namespace

namespace detail {

// The 16 floats are copied as they lie, so Matrix4x4 must store whole columns one after another
// for the attributes to read them as columns.
MeshInstance InstanceOf(const Matrix4x4& model) {
  MeshInstance instance;
  std::memcpy(instance.model, model.m, sizeof instance.model);
  instance.color[0] = instance.color[1] = instance.color[2] = instance.color[3] = 1;
  return instance;
}

// MeshInstance is 20 floats read as five vec4s: from location 3 and offset 0, locations 3 to 6
// take the matrix at bytes 0, 16, 32 and 48, and location 7 the colour at 64. An offset of 10 * 80
// = 800 starts at the eleventh instance. The vertex array must be bound as well as the instance
// buffer, since the pointers are recorded in it.
void SetIdentityAttribPointers(GLuint firstLocation, std::size_t baseOffset) {
  for (GLuint i = 0; i < 5; ++i) {
    gl::VertexAttribPointer(firstLocation + i, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                            reinterpret_cast<const void*>(baseOffset + i * 4 * sizeof(float)));
  }
}

}  // namespace detail

// The options must be filled in before this call, which reads the sample count and font path.
// instanceBuffer has to exist before the first UploadMesh, which records it in the mesh's vertex
// array.
void GlRenderer::Impl::Init() {
  meshProgram = BuildProgram(detail::kMeshVertexShader, detail::kMeshFragmentShader, "mesh");
  uView = gl::GetUniformLocation(meshProgram, "uView");
  uProjection = gl::GetUniformLocation(meshProgram, "uProjection");
  uLightDirection = gl::GetUniformLocation(meshProgram, "uLightDirection");
  uLightColor = gl::GetUniformLocation(meshProgram, "uLightColor");
  uAmbient = gl::GetUniformLocation(meshProgram, "uAmbient");
  uFogMode = gl::GetUniformLocation(meshProgram, "uFogMode");
  uFogColor = gl::GetUniformLocation(meshProgram, "uFogColor");
  uFogParams = gl::GetUniformLocation(meshProgram, "uFogParams");
  uColor = gl::GetUniformLocation(meshProgram, "uColor");
  uMainTexST = gl::GetUniformLocation(meshProgram, "uMainTexST");
  uOverrideColor = gl::GetUniformLocation(meshProgram, "uOverrideColor");
  uOverrideColorLerp = gl::GetUniformLocation(meshProgram, "uOverrideColorLerp");
  uOverrideMainTexST = gl::GetUniformLocation(meshProgram, "uOverrideMainTexST");
  uOverrideMainColorsLerp = gl::GetUniformLocation(meshProgram, "uOverrideMainColorsLerp");
  // Uniform1i writes to the program in use, so each program is made current before its samplers
  // are set. The units don't overlap: the atlas on 0, flat textures on 1, a material's two
  // pictures on 2 and 3.
  gl::UseProgram(meshProgram);
  gl::Uniform1i(gl::GetUniformLocation(meshProgram, "uMainTex"), 2);
  gl::Uniform1i(gl::GetUniformLocation(meshProgram, "uOverrideMainTex"), 3);

  flatProgram = BuildProgram(detail::kFlatVertexShader, detail::kFlatFragmentShader, "flat");
  uTransform = gl::GetUniformLocation(flatProgram, "uTransform");
  gl::UseProgram(flatProgram);
  gl::Uniform1i(gl::GetUniformLocation(flatProgram, "uAtlas"), 0);
  gl::Uniform1i(gl::GetUniformLocation(flatProgram, "uTexture"), 1);
  gl::UseProgram(0);

  gl::GenBuffers(1, &instanceBuffer);
  gl::GenVertexArrays(1, &flatVao);
  gl::GenBuffers(1, &flatVbo);
  // The vertex array records this layout together with flatVbo. A FlatVertex is ten floats, 40
  // bytes: position at 0, uv at 12, colour at 20 and kind at 36.
  gl::BindVertexArray(flatVao);
  gl::BindBuffer(GL_ARRAY_BUFFER, flatVbo);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<const void*>(0));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<const void*>(offsetof(FlatVertex, u)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<const void*>(offsetof(FlatVertex, r)));
  gl::EnableVertexAttribArray(3);
  gl::VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          reinterpret_cast<const void*>(offsetof(FlatVertex, kind)));
  gl::BindVertexArray(0);

  gl::GenTextures(1, &atlasTexture);
  gl::BindTexture(GL_TEXTURE_2D, atlasTexture);
  // GL's default minifying filter expects mipmaps, and a texture without them counts as
  // incomplete; GL_LINEAR makes level 0 enough. Clamping keeps a glyph at one border from blending
  // with texels of the opposite one.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  if (options.samples > 1) {
    GLint most = 0;
    // Asking for 8 samples where the driver allows 4 gives 4. Fewer than 2 becomes 0, which
    // BindTarget takes as drawing straight into the window's framebuffer.
    gl::GetIntegerv(GL_MAX_SAMPLES, &most);
    samples = std::min(options.samples, static_cast<int>(most));
    if (samples < 2) samples = 0;
  }

  gl::GenTextures(1, &whiteTexture);
  gl::BindTexture(GL_TEXTURE_2D, whiteTexture);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  const std::string font = FindFont(options.fontPath);
  if (!font.empty()) atlas = std::make_unique<GlyphAtlas>(font);
  UploadAtlas();
}

// The GL context must still be current here. The textures in the map need no test for 0, as GL
// ignores that name when deleting.
GlRenderer::Impl::~Impl() {
  DropFences();
  FreeTarget();
  for (auto& [id, m] : meshes) FreeMesh(m);
  for (auto& [id, t] : textures) gl::DeleteTextures(1, &t.id);
  if (atlasTexture) gl::DeleteTextures(1, &atlasTexture);
  if (whiteTexture) gl::DeleteTextures(1, &whiteTexture);
  if (flatVbo) gl::DeleteBuffers(1, &flatVbo);
  if (flatVao) gl::DeleteVertexArrays(1, &flatVao);
  if (instanceBuffer) gl::DeleteBuffers(1, &instanceBuffer);
  if (flatProgram) gl::DeleteProgram(flatProgram);
  if (meshProgram) gl::DeleteProgram(meshProgram);
}

// Zeroing the names makes a second call do nothing, BindTarget build afresh and ResolveTarget
// return at once.
void GlRenderer::Impl::FreeTarget() {
  if (msaaFramebuffer) gl::DeleteFramebuffers(1, &msaaFramebuffer);
  if (msaaColor) gl::DeleteRenderbuffers(1, &msaaColor);
  if (msaaDepth) gl::DeleteRenderbuffers(1, &msaaDepth);
  msaaFramebuffer = msaaColor = msaaDepth = 0;
  msaaWidth = msaaHeight = 0;
}

// The frame's width and height must be set before this. The target is kept while they hold; going
// from 800x600 to 1024x768 rebuilds all three objects.
void GlRenderer::Impl::BindTarget() {
  if (samples == 0) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  if (!msaaFramebuffer || msaaWidth != width || msaaHeight != height) {
    FreeTarget();
    gl::GenFramebuffers(1, &msaaFramebuffer);
    gl::GenRenderbuffers(1, &msaaColor);
    gl::GenRenderbuffers(1, &msaaDepth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, msaaColor);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    gl::BindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // Drawing without multisampling beats drawing nothing.
      Log::Warning("GlRenderer: no multisampled target of " + std::to_string(samples) +
                   " samples; drawing without multisampling");
      // With samples at 0, later frames take the early return above instead of failing and warning
      // again.
      FreeTarget();
      samples = 0;
      gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
      return;
    }
    msaaWidth = width;
    msaaHeight = height;
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer);
}

void GlRenderer::Impl::ResolveTarget() {
  if (!msaaFramebuffer) return;
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, msaaFramebuffer);
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Blitting from a multisampled buffer to a single-sampled one resolves the samples, and GL wants
  // both rectangles the same size for it. Only colour is copied, so the window's depth buffer gets
  // nothing from the scene.
  gl::BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The names are left as they were, so the entry must be dropped or never used again afterwards.
void GlRenderer::Impl::FreeMesh(GpuMesh& m) {
  if (m.ebo) gl::DeleteBuffers(1, &m.ebo);
  if (m.vbo) gl::DeleteBuffers(1, &m.vbo);
  if (m.vao) gl::DeleteVertexArrays(1, &m.vao);
}

// Leaves unit 0 active with atlasTexture bound, whether or not anything had to be uploaded.
void GlRenderer::Impl::UploadAtlas() {
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, atlasTexture);
  // At one byte a texel, rows need not be multiples of 4 bytes long. Under GL's default alignment
  // of 4, the 2 by 2 block below would be read as 6 bytes out of an array of 4.
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (!atlas) {
    // Still a valid full-coverage texel, so solid quads draw without a font.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    // The width, 0 at first, doubles as the mark that the white block is already in place.
    if (atlasTextureWidth != 2) {
      gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, 2, 2, 0, GL_RED, GL_UNSIGNED_BYTE, white);
      atlasTextureWidth = atlasTextureHeight = 2;
    }
    return;
  }
  if (atlasVersion == atlas->Version()) return;
  // A new atlas size needs new storage; at the same size the existing storage is overwritten in
  // full.
  if (atlasTextureWidth != atlas->Width() || atlasTextureHeight != atlas->Height()) {
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->Width(), atlas->Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                   atlas->Pixels().data());
    atlasTextureWidth = atlas->Width();
    atlasTextureHeight = atlas->Height();
  } else {
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas->Width(), atlas->Height(), GL_RED, GL_UNSIGNED_BYTE,
                      atlas->Pixels().data());
  }
  atlasVersion = atlas->Version();
}

// The pointer returned leads into `meshes`. An unordered_map keeps its elements in place as it
// grows, so draw groups and commands can hold it while more meshes are uploaded, but not past the
// entry's erasure in EvictUnused.
GlRenderer::Impl::GpuMesh* GlRenderer::Impl::UploadMesh(Mesh& mesh) {
  GpuMesh& g = meshes[mesh.GetInstanceId()];
  g.lastUsed = frame;
  if (!g.vao) {
    g.mesh = &mesh;
    gl::GenVertexArrays(1, &g.vao);
    gl::GenBuffers(1, &g.vbo);
    gl::GenBuffers(1, &g.ebo);
    gl::BindVertexArray(g.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(0));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
    gl::EnableVertexAttribArray(8);
    gl::VertexAttribPointer(8, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    // VertexAttribPointer captures the buffer bound at that moment, hence the switch from g.vbo to
    // the shared instance buffer. A divisor of 1 moves attributes 3 to 7 on once per instance
    // rather than once per vertex.
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint i = 3; i < 8; ++i) {
      gl::EnableVertexAttribArray(i);
      gl::VertexAttribDivisor(i, 1);
    }
    SetIdentityAttribPointers(3, 0);
    // The element buffer binding belongs to the vertex array, so it is made while g.vao is bound.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    gl::BindVertexArray(0);
  }
  if (g.version != mesh.Version()) {
    const auto& positions = mesh.Vertices();
    std::vector<Vector3> normals = mesh.Normals();
    if (normals.size() != positions.size()) {
      // A mesh made in code may have no normals yet: shade it with smooth ones rather than black.
      normals.assign(positions.size(), Vector3{});
      const auto& t = mesh.Triangles();
      // A cross product is twice its triangle's area long, so larger triangles weigh more in the
      // sum: legs of 2 and 1 at a right angle add a length of 2, legs of 1 and 1 a length of 1.
      // The bound skips an incomplete last triple.
      for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const auto a = static_cast<std::size_t>(t[i]), b = static_cast<std::size_t>(t[i + 1]),
                   c = static_cast<std::size_t>(t[i + 2]);
        const Vector3 n = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
      }
      for (auto& n : normals) n = n.Normalized();
    }
    const auto& colors = mesh.Colors();
    const auto& uvs = mesh.Uvs();
    std::vector<MeshVertex> vertices(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
      // Colours or uvs whose count differs from the positions' are ignored as a whole: 24
      // positions with 20 colours draw white throughout.
      const Color c = colors.size() == positions.size() ? colors[i] : Color::White();
      const Vector2 uv = uvs.size() == positions.size() ? uvs[i] : Vector2{0, 0};
      vertices[i] = {{positions[i].x, positions[i].y, positions[i].z},
                     {normals[i].x, normals[i].y, normals[i].z},
                     {c.r, c.g, c.b, c.a},
                     {uv.x, uv.y}};
    }
    std::vector<GLuint> indices(mesh.Triangles().begin(), mesh.Triangles().end());
    // Binding the vertex array brings back g.ebo as the element buffer filled below;
    // GL_ARRAY_BUFFER is not part of that state and is bound by hand.
    gl::BindVertexArray(g.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                   vertices.data(), GL_STATIC_DRAW);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                   indices.data(), GL_STATIC_DRAW);
    gl::BindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(indices.size());
    g.version = mesh.Version();
  }
  return &g;
}

// An upload replaces what unit 1 has bound, so a caller must bind the returned name for drawing
// after this call, not before.
GLuint GlRenderer::Impl::UploadTexture(Texture2D& texture) {
  GpuTexture& t = textures[texture.GetInstanceId()];
  t.lastUsed = frame;
  if (!t.id) {
    t.texture = &texture;
    gl::GenTextures(1, &t.id);
  }
  if (t.version != texture.Version()) {
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, t.id);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Texture2D keeps its rows bottom first, which is how GL numbers them.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   texture.Pixels().data());
    // Neither filter reads mipmaps, as only level 0 is uploaded.
    const GLint filter = texture.GetFilterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const GLint wrap = texture.GetWrapMode() == TextureWrapMode::Clamp    ? GL_CLAMP_TO_EDGE
                       : texture.GetWrapMode() == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                                          : GL_REPEAT;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gl::ActiveTexture(GL_TEXTURE0);
    t.version = texture.Version();
  }
  return t.id;
}

void GlRenderer::Impl::LoadImageOnce(Texture2D& texture) {
  // One try per texture: a missing file would otherwise be read and reported every frame.
  if (!imagesTried.insert(texture.GetInstanceId()).second) return;
  std::filesystem::path path = texture.ImagePath();
  // An absolute image path replaces the content root under operator/; a relative one is placed
  // below it.
  if (const Engine* engine = Engine::Current(); engine && !engine->Config().contentRoot.empty())
    path = std::filesystem::path(engine->Config().contentRoot) / path;
  RgbaImage image;
  std::string error;
  if (!ReadPng(path.string(), image, &error)) {
    // The texture stays without pixels, so HasImage goes on answering false and TextureOrWhite
    // gives the white texture.
    Log::Warning("GlRenderer: texture \"" + texture.GetName() + "\" draws white: " + error);
    return;
  }
  // The file's rows come top first; Texture2D keeps them bottom first.
  std::vector<Color32> pixels(static_cast<std::size_t>(image.width) * image.height);
  // In an image four rows high, row 0 of the file lands in row 3 and row 3 in row 0.
  for (int y = 0; y < image.height; ++y)
    std::memcpy(&pixels[static_cast<std::size_t>(image.height - 1 - y) * image.width], image.At(0, y),
                static_cast<std::size_t>(image.width) * 4);
  texture.SetPixels(image.width, image.height, std::move(pixels));
}

// Pixels are tested again after the load, which may have failed or been skipped as already tried.
bool GlRenderer::Impl::HasImage(Texture2D* texture) {
  if (!texture) return false;
  if (!texture->HasPixels() && !texture->ImagePath().empty()) LoadImageOnce(*texture);
  return texture->HasPixels() && texture->Width() > 0 && texture->Height() > 0;
}

// The cast gives null for no texture and for one of another type, and HasImage answers false to
// null.
GLuint GlRenderer::Impl::TextureOrWhite(Texture* texture) {
  auto* texture2d = dynamic_cast<Texture2D*>(texture);
  if (!HasImage(texture2d)) return whiteTexture;
  return UploadTexture(*texture2d);
}

// A mesh last used in frame 100 stays through frame 340 and goes in 341, the first with 100 + 240
// < frame. An entry whose Ref has become empty goes at once. Pointers from UploadMesh must not be
// held across this call.
void GlRenderer::Impl::EvictUnused() {
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (!it->second.mesh || it->second.lastUsed + kEvictAfterFrames < frame) {
      FreeMesh(it->second);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures.begin(); it != textures.end();) {
    if (!it->second.texture || it->second.lastUsed + kEvictAfterFrames < frame) {
      gl::DeleteTextures(1, &it->second.id);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng
