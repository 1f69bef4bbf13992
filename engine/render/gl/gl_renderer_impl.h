#pragma once
// The renderer's state and its passes, shared by the files that hold them: GPU copies of meshes, textures
// and the glyph atlas (gl_resources.cpp), flat batches (gl_flat_batches.cpp), the camera pass
// (gl_camera_pass.cpp), UI graphics on the overlay and in the world (gl_ui_pass.cpp) and the frame
// (gl_renderer.cpp).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/vector.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_particles.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/glyph_atlas.h"
#include "engine/ui/ui_draw_list.h"

namespace eng {

class Camera;
class Canvas;
class Image;
class Material;
class Mesh;
class RectMask2D;
class Renderer;
class SkyGradient;
class SpriteRenderer;
class Text;
class Texture;
class Texture2D;

namespace detail {

struct MeshVertex {
  float position[3];
  float normal[3];
  float color[4];
  float uv[2];
};

struct MeshInstance {
  float model[16];
  float color[4];
};

struct FlatVertex {
  float x, y, z, u, v;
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

// A world-space canvas's share of the UI draw list: items [begin, end).
struct WorldCanvasRun {
  const Canvas* canvas = nullptr;
  std::size_t begin = 0, end = 0;
};

// What a frame draws, gathered once and sorted out per camera by layer.
struct FrameScene {
  std::vector<Renderer*> renderers;
  /// Texts on rect transforms outside any canvas ("mesh texts"), drawn in the world.
  std::vector<const Text*> meshTexts;
  std::vector<UiDrawItem> ui;
  std::vector<WorldCanvasRun> worldCanvases;

  void Clear() {
    renderers.clear();
    meshTexts.clear();
    ui.clear();
    worldCanvases.clear();
  }
};

// What a camera sees from where: its matrices and the measures its passes sort and size things by.
struct CameraView {
  Matrix4x4 view, projection, viewProjection;
  Vector3 eye, forward;
  bool orthographic = false;
  float viewportHeight = 1, tanHalfFov = 1, orthographicSize = 1, nearClip = 0.3f;

  /// Back to front: the squared distance from the eye in perspective, the depth along the view otherwise.
  float Distance(const Vector3& p) const;
  /// Pixels one world unit covers at p, for rasterising world texts at the size they show.
  float PixelsPerUnit(const Vector3& p) const;
};

// An opaque (mesh, material) group: one instanced draw.
struct OpaqueGroup {
  GpuMesh* mesh = nullptr;
  const Material* material = nullptr;
  std::vector<MeshInstance> items;
};

// What the see-through pass draws, back to front within a sorting order. Meshes go through the mesh
// program; every other kind is flat geometry appended by AppendSeeThroughFlat. A new kind joins by being
// gathered in GatherSeeThrough and appended in AppendSeeThroughFlat. Particles sort their own quads in the
// particle pass, drawn after this one.
enum class SeeThroughKind { Mesh, Canvas, MeshText, Sprite };

struct SeeThroughItem {
  SeeThroughKind kind = SeeThroughKind::Mesh;
  int order = 0;
  float distance = 0;
  std::size_t index = 0;  // into the frame's renderers, world canvases or mesh texts, by kind
};

// One draw of the see-through pass: instances of a mesh with a material, or a run of flat batches.
struct SeeThroughCommand {
  bool flat = false;
  GpuMesh* mesh = nullptr;
  const Material* material = nullptr;
  std::size_t first = 0, count = 0;  // instances, or batches [first, first + count)
};

// Frames an unused mesh or texture keeps its GL copy before it is freed.
constexpr std::uint64_t kEvictAfterFrames = 240;

// Frames the CPU may run ahead of the GPU before Render waits.
constexpr std::size_t kFramesInFlight = 2;

/// An instance of a mesh at `model`, untinted.
MeshInstance InstanceOf(const Matrix4x4& model);

/// Points the five per-instance attributes (model matrix columns, colour) from `firstLocation` on at
/// `baseOffset` bytes into the bound instance buffer.
void SetIdentityAttribPointers(GLuint firstLocation, std::size_t baseOffset);

}  // namespace detail

struct GlRenderer::Impl {
  using GpuMesh = detail::GpuMesh;
  using GpuTexture = detail::GpuTexture;
  using MeshInstance = detail::MeshInstance;
  using FlatVertex = detail::FlatVertex;
  using FlatBatch = detail::FlatBatch;

  GlRendererOptions options;
  GlFrameStats* stats = nullptr;
  std::uint64_t frame = 0;
  int width = 0;
  int height = 0;

  GLuint meshProgram = 0;
  GLint uView = -1, uProjection = -1, uLightDirection = -1, uLightColor = -1, uAmbient = -1, uFogMode = -1,
        uFogColor = -1, uFogParams = -1;
  GLint uColor = -1, uMainTexST = -1, uOverrideColor = -1, uOverrideColorLerp = -1, uOverrideMainTexST = -1,
        uOverrideMainColorsLerp = -1;
  GLuint flatProgram = 0;
  GLint uTransform = -1;
  GLuint instanceBuffer = 0;
  GLuint flatVao = 0, flatVbo = 0;
  GLuint atlasTexture = 0;
  // What a material's missing picture samples.
  GLuint whiteTexture = 0;
  std::uint64_t atlasVersion = 0;
  int atlasTextureWidth = 0, atlasTextureHeight = 0;
  std::unique_ptr<GlyphAtlas> atlas;
  bool warnedNoFont = false;

  // The multisampled target everything is drawn into, resolved into the window's framebuffer at the end.
  int samples = 0;
  GLuint msaaFramebuffer = 0, msaaColor = 0, msaaDepth = 0;
  int msaaWidth = 0, msaaHeight = 0;

  std::unordered_map<std::uint64_t, GpuMesh> meshes;
  std::unordered_map<std::uint64_t, GpuTexture> textures;

  detail::FrameScene scene;
  std::vector<MeshInstance> instances;
  std::vector<FlatVertex> flat;
  std::vector<FlatBatch> batches;
  std::vector<Vector2> triangles;
  std::vector<FlatVertex> clipped;
  // One camera's passes, rebuilt for each.
  std::map<std::pair<std::uint64_t, std::uint64_t>, detail::OpaqueGroup> opaque;
  std::vector<std::size_t> opaqueOffsets;
  std::vector<detail::SeeThroughItem> seeThrough;
  std::vector<detail::SeeThroughCommand> seeThroughCommands;

  // One fence per frame still being drawn, oldest first.
  std::deque<GLsync> framesInFlight;

  detail::GlParticlePass particles;

  void Init();
  ~Impl();
  static void FreeMesh(GpuMesh& m);

  // GPU copies, uploaded when their source changed and freed when unused for a while.
  void UploadAtlas();
  GpuMesh* UploadMesh(Mesh& mesh);
  GLuint UploadTexture(Texture2D& texture);
  /// The GL texture of a material's picture; the white texture for none or one without pixels.
  GLuint TextureOrWhite(Texture* texture);
  /// Fills a content texture's pixels from its image file, the first time it is drawn.
  void LoadImageOnce(Texture2D& texture);
  /// The texture has pixels to draw, once its image file (if it names one) is read.
  bool HasImage(Texture2D* texture);
  std::unordered_set<std::uint64_t> imagesTried;
  void EvictUnused();
  // Binds the multisampled target at the frame's size (made or resized as needed), or the window's
  // framebuffer when there is none; Resolve copies it into the window's.
  void BindTarget();
  void ResolveTarget();
  void FreeTarget();

  // Flat geometry: vertices in pixels or in the world, batched by the texture they need.
  void BeginFlat();
  void PushFlat(float x, float y, float u, float v, const Color& c, float kind) {
    flat.push_back({x, y, 0, u, v, c.r, c.g, c.b, c.a, kind});
  }
  void PushFlat(const Vector3& p, float u, float v, const Color& c, float kind) {
    flat.push_back({p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a, kind});
  }
  /// Two triangles over the corners, uvs given at the bottom-left and top-right corners.
  void PushQuad(const Vector3& bl, const Vector3& tl, const Vector3& tr, const Vector3& br, Vector2 uvBottomLeft,
                Vector2 uvTopRight, const Color& c, float kind) {
    const Vector2 a = uvBottomLeft, b = uvTopRight;
    PushFlat(bl, a.x, a.y, c, kind);
    PushFlat(tl, a.x, b.y, c, kind);
    PushFlat(tr, b.x, b.y, c, kind);
    PushFlat(bl, a.x, a.y, c, kind);
    PushFlat(tr, b.x, b.y, c, kind);
    PushFlat(br, b.x, a.y, c, kind);
  }
  void UseTexture(GLuint texture);
  void EndItem() { batches.back().count = flat.size() - batches.back().first; }
  /// Cuts the triangles pushed since `start` (all in the last batch) to the mask's rectangle and those of
  /// the masks above it, each in its own plane.
  void ClipFlatSince(std::size_t start, const RectMask2D& mask);
  void UploadFlat();
  /// Draws batches [firstBatch, lastBatch) of the uploaded flat vertices through `transform`.
  void DrawFlatBatches(std::size_t firstBatch, std::size_t lastBatch, const Matrix4x4& transform);
  /// Uploads and draws every batch, in pixels of a target of that size.
  void DrawFlat(float targetWidth, float targetHeight);

  // The frame's scene, gathered once.
  void GatherScene();

  // Cameras. Each draws its passes in this order: the sky or clear, the opaque pass (meshes grouped by
  // mesh and material, one instanced draw each), the see-through pass (back to front, depth tested but not
  // written), then the particle pass.
  void DrawSky(const SkyGradient& sky, float w, float h);
  void DrawCamera(Camera& camera);
  /// Sorts the camera's renderers into opaque groups and see-through items.
  void GatherRenderers(const Camera& camera, const detail::CameraView& view);
  /// Adds what else the see-through pass draws: world canvases and mesh texts.
  void GatherSeeThrough(const Camera& camera, const detail::CameraView& view);
  /// The see-through items as draws, sharing one between neighbours with the same mesh and material;
  /// their instances follow the opaque ones and their flat vertices fill the flat buffer.
  void BuildSeeThroughCommands(const detail::CameraView& view);
  void AppendSeeThroughFlat(const detail::SeeThroughItem& item, const detail::CameraView& view);
  void SetMeshProgram(const detail::CameraView& view);
  void DrawMeshInstances(GpuMesh* mesh, const Material* material, std::size_t first, std::size_t count);
  void DrawOpaquePass();
  void DrawSeeThroughPass(const detail::CameraView& view);
  /// Binds the mesh program with the material's values (its colour, pictures and lerps).
  void ApplyMaterial(const Material* material);

  // UI graphics: on the overlay in screen pixels (pixelsPerUnit 1), in the world in world units, with
  // glyphs rasterised at `pixelsPerUnit` pixels per world unit.
  void AppendImage(const Image& image, const UiDrawItem& item);
  void AppendText(const Text& text, float pixelsPerUnit, bool snapToPixels);
  void AppendCaret(const Text& text);
  /// A sprite renderer's quad in the world, tinted by its colour (and its material's, when it has one).
  void AppendSprite(const SpriteRenderer& renderer);
  /// Draws the screen-overlay items of the frame's UI list from `first` on, up to the first whose
  /// canvas's sorting order is `below` or more (all of them without); returns where it stopped.
  std::size_t DrawUi(std::size_t first, std::optional<int> below);

  void Render(int w, int h);
  // Fences the frame just issued and waits for the one kFramesInFlight before it.
  void ThrottleFrames();
  void DropFences();
};

}  // namespace eng
