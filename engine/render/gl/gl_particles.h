#pragma once
// The particle pass: the live particles of every particle system a camera sees, as quads facing the camera,
// blended over what the camera drew before (depth tested, not depth written). Particles of one material are
// one draw, sorted far to near so overlapping see-through quads blend in the right order; all of a camera's
// quads stream into one buffer.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/render/gl/gl_api.h"

namespace eng {

class Camera;
class Material;
class Texture2D;
struct GlFrameStats;

namespace detail {

struct ParticleVertex {
  float center[3];
  float corner[2];
  float size;
  float color[4];
};

class GlParticlePass {
 public:
  /// The GL texture for a texture asset (the renderer's cache).
  using TextureUpload = std::function<GLuint(Texture2D&)>;

  GlParticlePass() = default;
  /// Frees its GL objects; the context they were made in must still be current.
  ~GlParticlePass();
  GlParticlePass(const GlParticlePass&) = delete;
  GlParticlePass& operator=(const GlParticlePass&) = delete;

  /// Draws into the camera's viewport, which the caller has set, with its view and projection. Builds its
  /// program and buffers on first use. Leaves blending off, depth writes on and no vertex array bound.
  void Draw(const Camera& camera, GlFrameStats& stats, const TextureUpload& upload);

 private:
  struct Item {
    float depth;
    std::size_t batch;
    ParticleVertex vertex;
  };
  struct Batch {
    const Material* material = nullptr;
    std::size_t firstQuad = 0;
    std::size_t quads = 0;
  };

  void Init();
  void EnsureIndices(std::size_t quads);

  GLuint program_ = 0;
  GLint uView_ = -1, uProjection_ = -1, uTextured_ = -1, uTextureSt_ = -1;
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
  std::size_t indexedQuads_ = 0;
  std::vector<Item> items_;
  std::vector<Batch> batches_;
  std::vector<ParticleVertex> vertices_;
};

}  // namespace detail
}  // namespace eng
