#pragma once
// The OpenGL 3.3 core back end. It only reads the render and UI data (cameras, mesh renderers, materials,
// fog, sky, canvases, images, texts) and draws one frame of it: every camera in depth order, then every
// screen-overlay canvas in draw order on top.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/engine_module.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/png_file.h"

namespace eng {

class SdlWindow;

struct GlRendererOptions {
  /// Font for UI texts; empty takes the font of the current FreeType text metrics, else the first of the
  /// usual system fonts (DejaVu Sans).
  std::string fontPath;
  /// The direction the sun's light travels, in world space (normalised when used).
  Vector3 lightDirection{0.35f, -0.8f, 0.5f};
  Color lightColor{1, 0.96f, 0.9f, 1};
  /// Samples per pixel: 4 where the context offers it, else the most it offers; 0 or 1 draws straight into
  /// the window's framebuffer without multisampling.
  int samples = 4;
};

/// What the last Render drew.
struct GlFrameStats {
  /// Every glDraw* call, sky and UI included.
  int drawCalls = 0;
  int cameras = 0;
  /// Mesh renderers drawn (summed over cameras) and the instanced batches they went into.
  int meshInstances = 0;
  int meshBatches = 0;
  /// Images and glyphs drawn as quads, and the canvases they came from.
  int uiQuads = 0;
  int canvases = 0;
  /// Sprite renderers drawn (summed over cameras).
  int sprites = 0;
  /// Particles drawn as quads (summed over cameras) and the per-material draws they went into.
  int particles = 0;
  int particleBatches = 0;
  /// Samples per pixel the frame was drawn with (0: no multisampling).
  int samples = 0;
  /// GL errors raised while drawing; anything but 0 is a renderer bug.
  int glErrors = 0;
};

class GlRenderer : public EngineModule {
 public:
  /// Needs a current OpenGL 3.3 core context; `loader` finds its entry points (SdlWindow::GetProcAddress).
  /// Throws std::runtime_error when an entry point is missing, a shader does not build or no font opens.
  explicit GlRenderer(gl::ProcLoader loader, GlRendererOptions options = {});
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Draws the current scene data into the default framebuffer of `width` x `height` pixels (the window's
  /// drawable). Camera rects and overlay canvases are laid out for eng::Screen and stretched to that size,
  /// so keep the two equal (SdlWindow does).
  void Render(int width, int height);
  const GlFrameStats& LastFrameStats() const { return stats_; }
  /// Waits until the GPU has finished everything drawn so far (for timing; Swap does not wait offscreen).
  void Finish() const;

  /// The pixels of the frame just drawn, top row first, alpha forced opaque. Valid between Render and the
  /// window's Swap (the back buffer is undefined after a swap).
  RgbaImage ReadPixels() const;
  /// ReadPixels written as a PNG. Returns false (with the reason in `error`) when the file cannot be written.
  bool SaveScreenshotPng(const std::string& path, std::string* error = nullptr) const;
  /// Saves the next frame drawn through DrawFrame, after drawing and before the swap.
  void RequestScreenshot(std::string path);

  /// Renders at the window's drawable size, saves a requested screenshot, then swaps.
  void DrawFrame(SdlWindow& window);
  std::string_view ModuleName() const override { return "GlRenderer"; }
  /// Added to an engine after its SdlWindow: DrawFrame on that window at the render stage.
  std::vector<StageEntry> StageEntries() override;

  /// GL_RENDERER and GL_VERSION of the context ("llvmpipe (LLVM 15.0.6, 256 bits)", "4.5 (Core Profile)...").
  std::string RendererName() const;
  std::string VersionString() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  GlFrameStats stats_;
  std::string pendingScreenshot_;
};

}  // namespace eng
