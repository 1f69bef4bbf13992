#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/glyph_atlas.h"
#include "engine/render/gl/image_fill.h"
#include "engine/render/gl/text_layout.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/sky_gradient.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/freetype_text_metrics.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"

namespace eng {
namespace {

// Meshes: one instanced draw per (mesh, pass). The model matrix and the material colour come per instance.
const char* const kMeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vNormal;
out vec4 vColor;
out float vDepth;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 view = uView * (model * vec4(aPosition, 1.0));
  // The inverse transpose keeps normals perpendicular under non-uniform scale (stretched hexagons).
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vColor = aColor * iColor;
  vDepth = view.z;
  gl_Position = uProjection * view;
}
)";

const char* const kMeshFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in float vDepth;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vec3 color = vColor.rgb * (uAmbient + uLightColor * diffuse);
  // The same factors as eng::FogFactor, with the view depth as the distance.
  float f = 1.0;
  if (uFogMode == 1) {
    float start = uFogParams.x, end = uFogParams.y;
    f = end <= start ? (vDepth < end ? 1.0 : 0.0) : (end - vDepth) / (end - start);
  } else if (uFogMode == 2) {
    f = exp(-uFogParams.z * vDepth);
  } else if (uFogMode == 3) {
    float d = uFogParams.z * vDepth;
    f = exp(-d * d);
  }
  f = clamp(f, 0.0, 1.0);
  fragColor = vec4(mix(uFogColor, color, f), vColor.a);
}
)";

// UI, sky and anything else flat: positions in pixels of uTargetSize. Kind 0 takes its coverage from the
// glyph atlas (uv in atlas pixels; solid quads point at its full block), kind 1 samples a texture (uv 0..1).
const char* const kFlatVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;
uniform vec2 uTargetSize;
out vec2 vUv;
out vec4 vColor;
out float vKind;
void main() {
  vUv = aUv;
  vColor = aColor;
  vKind = aKind;
  gl_Position = vec4(aPosition / uTargetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kFlatFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vKind;
uniform sampler2D uAtlas;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  if (vKind < 0.5) {
    float coverage = texture(uAtlas, vUv / vec2(textureSize(uAtlas, 0))).r;
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
  } else {
    fragColor = vColor * texture(uTexture, vUv);
  }
}
)";

GLuint CompileShader(GLenum type, const char* source, const char* what) {
  const GLuint shader = gl::CreateShader(type);
  gl::ShaderSource(shader, 1, &source, nullptr);
  gl::CompileShader(shader);
  GLint ok = 0;
  gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
    gl::DeleteShader(shader);
    throw std::runtime_error(std::string("GlRenderer: the ") + what + " shader does not compile: " + log);
  }
  return shader;
}

GLuint BuildProgram(const char* vertex, const char* fragment, const char* what) {
  const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, what);
  GLuint fs = 0;
  try {
    fs = CompileShader(GL_FRAGMENT_SHADER, fragment, what);
  } catch (...) {
    gl::DeleteShader(vs);
    throw;
  }
  const GLuint program = gl::CreateProgram();
  gl::AttachShader(program, vs);
  gl::AttachShader(program, fs);
  gl::LinkProgram(program);
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
    gl::DeleteProgram(program);
    throw std::runtime_error(std::string("GlRenderer: the ") + what + " shader does not link: " + log);
  }
  return program;
}

struct MeshVertex {
  float position[3];
  float normal[3];
  float color[4];
};

struct MeshInstance {
  float model[16];
  float color[4];
};

struct FlatVertex {
  float x, y, u, v;
  float r, g, b, a;
  float kind;
};

struct GpuMesh {
  Ref<Mesh> mesh;
  std::uint64_t version = ~0ull;
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  std::uint64_t lastUsed = 0;
};

struct GpuTexture {
  Ref<Texture2D> texture;
  std::uint64_t version = ~0ull;
  GLuint id = 0;
  std::uint64_t lastUsed = 0;
};

// A run of flat vertices drawn with one texture bound to unit 1 (0: none needed yet).
struct FlatBatch {
  std::size_t first = 0;
  std::size_t count = 0;
  GLuint texture = 0;
};

// Frames an unused mesh or texture keeps its GL copy before it is freed.
constexpr std::uint64_t kEvictAfterFrames = 240;

std::string FindFont(const std::string& requested) {
  if (!requested.empty()) return requested;
  // Draw with the font the layouts measured with, when they measure with one.
  if (const auto* metrics = dynamic_cast<const FreeTypeTextMetrics*>(&TextMetrics::Current()))
    return metrics->Path().string();
  std::error_code ec;
  for (const auto& candidate : FreeTypeTextMetrics::DefaultFontCandidates())
    if (std::filesystem::exists(candidate, ec)) return candidate.string();
  return GlyphAtlas::FindDefaultFont();
}

void SetIdentityAttribPointers(GLuint firstLocation, std::size_t baseOffset) {
  for (GLuint i = 0; i < 5; ++i) {
    gl::VertexAttribPointer(firstLocation + i, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                            reinterpret_cast<const void*>(baseOffset + i * 4 * sizeof(float)));
  }
}

}  // namespace

struct GlRenderer::Impl {
  GlRendererOptions options;
  GlFrameStats* stats = nullptr;
  std::uint64_t frame = 0;
  int width = 0;
  int height = 0;

  GLuint meshProgram = 0;
  GLint uView = -1, uProjection = -1, uLightDirection = -1, uLightColor = -1, uAmbient = -1, uFogMode = -1,
        uFogColor = -1, uFogParams = -1;
  GLuint flatProgram = 0;
  GLint uTargetSize = -1;
  GLuint instanceBuffer = 0;
  GLuint flatVao = 0, flatVbo = 0;
  GLuint atlasTexture = 0;
  std::uint64_t atlasVersion = 0;
  int atlasTextureWidth = 0, atlasTextureHeight = 0;
  std::unique_ptr<GlyphAtlas> atlas;
  bool warnedNoFont = false;

  std::unordered_map<std::uint64_t, GpuMesh> meshes;
  std::unordered_map<std::uint64_t, GpuTexture> textures;

  std::vector<MeshInstance> instances;
  std::vector<FlatVertex> flat;
  std::vector<FlatBatch> batches;
  std::vector<Vector2> triangles;

  void Init() {
    meshProgram = BuildProgram(kMeshVertexShader, kMeshFragmentShader, "mesh");
    uView = gl::GetUniformLocation(meshProgram, "uView");
    uProjection = gl::GetUniformLocation(meshProgram, "uProjection");
    uLightDirection = gl::GetUniformLocation(meshProgram, "uLightDirection");
    uLightColor = gl::GetUniformLocation(meshProgram, "uLightColor");
    uAmbient = gl::GetUniformLocation(meshProgram, "uAmbient");
    uFogMode = gl::GetUniformLocation(meshProgram, "uFogMode");
    uFogColor = gl::GetUniformLocation(meshProgram, "uFogColor");
    uFogParams = gl::GetUniformLocation(meshProgram, "uFogParams");

    flatProgram = BuildProgram(kFlatVertexShader, kFlatFragmentShader, "flat");
    uTargetSize = gl::GetUniformLocation(flatProgram, "uTargetSize");
    gl::UseProgram(flatProgram);
    gl::Uniform1i(gl::GetUniformLocation(flatProgram, "uAtlas"), 0);
    gl::Uniform1i(gl::GetUniformLocation(flatProgram, "uTexture"), 1);
    gl::UseProgram(0);

    gl::GenBuffers(1, &instanceBuffer);
    gl::GenVertexArrays(1, &flatVao);
    gl::GenBuffers(1, &flatVbo);
    gl::BindVertexArray(flatVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, flatVbo);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<const void*>(0));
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
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    const std::string font = FindFont(options.fontPath);
    if (!font.empty()) atlas = std::make_unique<GlyphAtlas>(font);
    UploadAtlas();
  }

  ~Impl() {
    for (auto& [id, m] : meshes) FreeMesh(m);
    for (auto& [id, t] : textures) gl::DeleteTextures(1, &t.id);
    if (atlasTexture) gl::DeleteTextures(1, &atlasTexture);
    if (flatVbo) gl::DeleteBuffers(1, &flatVbo);
    if (flatVao) gl::DeleteVertexArrays(1, &flatVao);
    if (instanceBuffer) gl::DeleteBuffers(1, &instanceBuffer);
    if (flatProgram) gl::DeleteProgram(flatProgram);
    if (meshProgram) gl::DeleteProgram(meshProgram);
  }

  static void FreeMesh(GpuMesh& m) {
    if (m.ebo) gl::DeleteBuffers(1, &m.ebo);
    if (m.vbo) gl::DeleteBuffers(1, &m.vbo);
    if (m.vao) gl::DeleteVertexArrays(1, &m.vao);
  }

  void UploadAtlas() {
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, atlasTexture);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!atlas) {
      // Still a valid full-coverage texel, so solid quads draw without a font.
      const std::uint8_t white[4] = {255, 255, 255, 255};
      if (atlasTextureWidth != 2) {
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, 2, 2, 0, GL_RED, GL_UNSIGNED_BYTE, white);
        atlasTextureWidth = atlasTextureHeight = 2;
      }
      return;
    }
    if (atlasVersion == atlas->Version()) return;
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

  GpuMesh* UploadMesh(Mesh& mesh) {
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
      gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      for (GLuint i = 3; i < 8; ++i) {
        gl::EnableVertexAttribArray(i);
        gl::VertexAttribDivisor(i, 1);
      }
      SetIdentityAttribPointers(3, 0);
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
      std::vector<MeshVertex> vertices(positions.size());
      for (std::size_t i = 0; i < positions.size(); ++i) {
        const Color c = colors.size() == positions.size() ? colors[i] : Color::White();
        vertices[i] = {{positions[i].x, positions[i].y, positions[i].z},
                       {normals[i].x, normals[i].y, normals[i].z},
                       {c.r, c.g, c.b, c.a}};
      }
      std::vector<GLuint> indices(mesh.Triangles().begin(), mesh.Triangles().end());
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

  GLuint UploadTexture(Texture2D& texture) {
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

  void EvictUnused() {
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

  // ---- flat geometry ----

  void BeginFlat() {
    flat.clear();
    batches.clear();
  }

  void PushFlat(float x, float y, float u, float v, const Color& c, float kind) {
    flat.push_back({x, y, u, v, c.r, c.g, c.b, c.a, kind});
  }

  // Starts a new batch only when a texture is needed that differs from the one the batch already uses.
  void UseTexture(GLuint texture) {
    if (batches.empty() || (texture && batches.back().texture && batches.back().texture != texture)) {
      batches.push_back({flat.size(), 0, texture});
    } else if (texture) {
      batches.back().texture = texture;
    }
  }

  void EndItem() { batches.back().count = flat.size() - batches.back().first; }

  void DrawFlat(float targetWidth, float targetHeight) {
    if (flat.empty()) return;
    UploadAtlas();
    gl::UseProgram(flatProgram);
    gl::Uniform2f(uTargetSize, targetWidth, targetHeight);
    gl::BindVertexArray(flatVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, flatVbo);
    // Orphaning keeps the driver from waiting on last frame's draw.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flat.size() * sizeof(FlatVertex)), nullptr,
                   GL_STREAM_DRAW);
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(flat.size() * sizeof(FlatVertex)), flat.data());
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, atlasTexture);
    for (const FlatBatch& b : batches) {
      if (b.count == 0) continue;
      gl::ActiveTexture(GL_TEXTURE1);
      gl::BindTexture(GL_TEXTURE_2D, b.texture ? b.texture : atlasTexture);
      gl::ActiveTexture(GL_TEXTURE0);
      gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
      ++stats->drawCalls;
    }
    gl::BindVertexArray(0);
  }

  // ---- cameras ----

  void DrawSky(const SkyGradient& sky, float w, float h) {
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

  void DrawCamera(Camera& camera) {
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
    if (groups.empty()) return;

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
    gl::BindVertexArray(0);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
  }

  // ---- UI ----

  void AppendImage(const Image& image, const UiDrawItem& item) {
    const RectTransform* rt = image.GetRectTransform();
    if (!rt) return;
    const Matrix4x4 toWorld = rt->LocalToWorldMatrix();
    const Rect drawRect = image.GetDrawRect();
    triangles.clear();
    AppendImageFill(image, drawRect, triangles);
    if (triangles.empty()) return;

    const Sprite* sprite = image.sprite;
    Texture2D* texture = sprite ? sprite->GetTexture() : nullptr;
    const bool textured = texture && texture->HasPixels() && texture->Width() > 0 && texture->Height() > 0;
    UseTexture(textured ? UploadTexture(*texture) : 0);
    const Rect uv = textured ? sprite->UvRect() : Rect{};
    const float solid = GlyphAtlas::kSolidX + 1.0f;
    for (const Vector2& p : triangles) {
      const Vector3 w = toWorld.MultiplyPoint3x4({p.x, p.y, 0});
      if (textured) {
        const float fx = drawRect.width > 0 ? (p.x - drawRect.x) / drawRect.width : 0;
        const float fy = drawRect.height > 0 ? (p.y - drawRect.y) / drawRect.height : 0;
        PushFlat(w.x, w.y, uv.x + fx * uv.width, uv.y + fy * uv.height, item.color, 1);
      } else {
        PushFlat(w.x, w.y, solid, solid, item.color, 0);
      }
    }
    EndItem();
    ++stats->uiQuads;
  }

  void AppendText(const Text& text) {
    if (!atlas) {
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
    const float scale = Vector3{toWorld.m[0], toWorld.m[1], toWorld.m[2]}.Magnitude();
    if (scale <= 0) return;
    const bool axisAligned = toWorld.m[1] == 0 && toWorld.m[4] == 0;
    const float groupAlpha = CanvasGroup::GetGroupAlpha(*text.GetGameObject());
    UseTexture(0);
    for (const LaidOutGlyph& g : layout.glyphs) {
      const TextRun& run = runs[static_cast<std::size_t>(g.run)];
      const int pixelSize = static_cast<int>(std::lround(g.fontSize * scale));
      const GlyphAtlas::Glyph& glyph = atlas->Get(g.codePoint, pixelSize, run.bold, run.italic);
      if (glyph.width == 0 || glyph.height == 0) continue;
      // The font size was rounded to whole pixels; stretch back so the text covers what layout measured.
      const float unit = g.fontSize / (static_cast<float>(pixelSize) > 0 ? static_cast<float>(pixelSize) : 1.0f);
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
        tl += snap;
        tr += snap;
        bl += snap;
        br += snap;
      }
      Color c = run.color;
      c.a *= groupAlpha;
      if (c.a <= 0) continue;
      const float u0 = static_cast<float>(glyph.atlasX), v0 = static_cast<float>(glyph.atlasY);
      const float u1 = u0 + static_cast<float>(glyph.width), v1 = v0 + static_cast<float>(glyph.height);
      PushFlat(bl.x, bl.y, u0, v1, c, 0);
      PushFlat(tl.x, tl.y, u0, v0, c, 0);
      PushFlat(tr.x, tr.y, u1, v0, c, 0);
      PushFlat(bl.x, bl.y, u0, v1, c, 0);
      PushFlat(tr.x, tr.y, u1, v0, c, 0);
      PushFlat(br.x, br.y, u1, v1, c, 0);
      ++stats->uiQuads;
    }
    EndItem();
  }

  void DrawUi() {
    const std::vector<UiDrawItem> items = CollectUiDrawList();
    if (items.empty()) return;
    if (atlas) atlas->BeginFrame();
    BeginFlat();
    const Canvas* lastCanvas = nullptr;
    for (const UiDrawItem& item : items) {
      if (!item.canvas || !item.graphic) continue;
      // World-space canvases need a camera pass of their own; only overlays are drawn for now.
      const Canvas* root = const_cast<Canvas*>(item.canvas)->GetRootCanvas();
      if ((root ? root : item.canvas)->renderMode != CanvasRenderMode::ScreenSpaceOverlay) continue;
      if (item.color.a <= 0) continue;
      if (item.canvas != lastCanvas) {
        ++stats->canvases;
        lastCanvas = item.canvas;
      }
      if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
        AppendImage(*image, item);
      } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
        AppendText(*text);
      }
    }
    gl::Viewport(0, 0, width, height);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Overlay canvases are laid out in pixels of eng::Screen; the drawable may differ (high-DPI windows).
    DrawFlat(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    gl::Disable(GL_BLEND);
  }

  void Render(int w, int h) {
    ++frame;
    width = std::max(1, w);
    height = std::max(1, h);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Viewport(0, 0, width, height);
    gl::DepthMask(GL_TRUE);
    // Whatever no camera covers is black rather than last frame's leftovers.
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* camera : Camera::AllCameras()) DrawCamera(*camera);
    DrawUi();
    gl::Disable(GL_SCISSOR_TEST);
    if (frame % 60 == 0) EvictUnused();
    for (int i = 0; i < 16 && gl::GetError() != GL_NO_ERROR; ++i) ++stats->glErrors;
  }
};

GlRenderer::GlRenderer(gl::ProcLoader loader, GlRendererOptions options)
    : impl_(std::make_unique<Impl>()) {
  if (!loader) throw std::runtime_error("GlRenderer: no GL entry-point loader");
  if (const char* missing = gl::Load(loader))
    throw std::runtime_error(std::string("GlRenderer: the GL context has no ") + missing);
  GLint major = 0, minor = 0;
  gl::GetIntegerv(GL_MAJOR_VERSION, &major);
  gl::GetIntegerv(GL_MINOR_VERSION, &minor);
  if (major < 3 || (major == 3 && minor < 3))
    throw std::runtime_error("GlRenderer: needs OpenGL 3.3, the context has " + std::to_string(major) + "." +
                             std::to_string(minor));
  impl_->options = std::move(options);
  impl_->stats = &stats_;
  impl_->Init();
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Render(int width, int height) {
  stats_ = {};
  impl_->Render(width, height);
}

RgbaImage GlRenderer::ReadPixels() const {
  RgbaImage image;
  image.width = impl_->width;
  image.height = impl_->height;
  if (image.width <= 0 || image.height <= 0) return image;
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(image.height));
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.pixels.resize(bottomUp.size());
  for (int y = 0; y < image.height; ++y)
    std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * row,
                bottomUp.data() + static_cast<std::size_t>(image.height - 1 - y) * row, row);
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

bool GlRenderer::SaveScreenshotPng(const std::string& path, std::string* error) const {
  const RgbaImage image = ReadPixels();
  if (image.pixels.empty()) {
    if (error) *error = "nothing has been drawn yet";
    return false;
  }
  return WritePng(path, image, error);
}

void GlRenderer::Finish() const { gl::Finish(); }

void GlRenderer::RequestScreenshot(std::string path) { pendingScreenshot_ = std::move(path); }

void GlRenderer::DrawFrame(SdlWindow& window) {
  Render(window.DrawableWidth(), window.DrawableHeight());
  if (!pendingScreenshot_.empty()) {
    std::string error;
    if (!SaveScreenshotPng(pendingScreenshot_, &error)) Log::Error("GlRenderer: screenshot failed: " + error);
    pendingScreenshot_.clear();
  }
  window.Swap();
}

std::vector<StageEntry> GlRenderer::StageEntries() {
  return {{EngineStage::Render, module_order::kRenderer, [this] {
             if (SdlWindow* window = GetEngine()->FindModule<SdlWindow>()) DrawFrame(*window);
           }}};
}

std::string GlRenderer::RendererName() const {
  const auto* s = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
  return s ? s : "";
}

std::string GlRenderer::VersionString() const {
  const auto* s = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
  return s ? s : "";
}

}  // namespace eng
