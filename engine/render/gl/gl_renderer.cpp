/*
 * Runs a frame from clearing the target to swapping the window. DrawFrame calls the public Render,
 * which resets the statistics and hands over to Impl::Render; that gathers the scene, draws the
 * cameras and UI, resolves the target and limits how many frames the GPU may lag behind. A
 * requested screenshot is read back between drawing and the swap. The constructor loads the GL
 * entry points and checks the version before Impl builds anything, and Impl writes its counts into
 * the renderer's stats_ through a pointer.
 */
#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_renderer_impl.h"

namespace eng {

void GlRenderer::Impl::Render(int w, int h) {
  ++frame;
  // At least one pixel each way, so a window of size 0 still gives a valid target.
  width = std::max(1, w);
  height = std::max(1, h);
  // Clearing obeys the scissor test and the depth mask, so state left by the last frame could
  // otherwise leave parts uncleared.
  gl::Disable(GL_SCISSOR_TEST);
  BindTarget();
  stats->samples = msaaFramebuffer ? samples : 0;
  gl::Viewport(0, 0, width, height);
  gl::DepthMask(GL_TRUE);
  // Whatever no camera covers is black rather than last frame's leftovers.
  gl::ClearColor(0, 0, 0, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (atlas) atlas->BeginFrame();
  GatherScene();
  std::vector<Camera*> overUi;
  for (Camera* camera : Camera::AllCameras()) {
    if (camera->DrawsOverUi()) {
      overUi.push_back(camera);
    } else {
      DrawCamera(*camera);
    }
  }
  // By the canvas order they go above; at equal orders by depth, as AllCameras gave them.
  std::stable_sort(overUi.begin(), overUi.end(),
                   [](const Camera* a, const Camera* b) { return a->GetUiSortingOrder() < b->GetUiSortingOrder(); });
  // UI and cameras alternate: with cameras at orders 5 and 10, DrawUi runs up to 5, the first
  // camera draws, DrawUi resumes at next up to 10, the second camera draws, and the last call
  // takes the rest.
  std::size_t next = 0;
  for (Camera* camera : overUi) {
    next = DrawUi(next, camera->GetUiSortingOrder());
    DrawCamera(*camera);
  }
  DrawUi(next, std::nullopt);
  gl::Disable(GL_SCISSOR_TEST);
  ResolveTarget();
  if (frame % 60 == 0) EvictUnused();
  // Nothing gathered may outlive the frame: the objects can go before the next one.
  scene.Clear();
  ThrottleFrames();
  // Each call takes one recorded error; the cap ends the loop even if the context keeps reporting
  // them.
  for (int i = 0; i < 16 && gl::GetError() != GL_NO_ERROR; ++i) ++stats->glErrors;
}

void GlRenderer::Impl::ThrottleFrames() {
  // A window's swap waits for the display; offscreen nothing does, and every frame's orphaned instance
  // and UI buffers would stay queued in the driver, so memory grew by the frame.
  framesInFlight.push_back(gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  // The queue is first in, first out, so once it is full each frame waits for the one
  // kFramesInFlight frames earlier.
  if (framesInFlight.size() <= detail::kFramesInFlight) return;
  const GLsync oldest = framesInFlight.front();
  framesInFlight.pop_front();
  // FenceSync returns null on failure, and such an entry has nothing to wait for or delete.
  if (!oldest) return;
  // Bounded, so a lost context cannot hang the game; the flush makes sure the fence is ever reached.
  constexpr GLuint64 kWaitNanoseconds = 2'000'000'000;
  const GLenum result = gl::ClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNanoseconds);
  if (result == GL_TIMEOUT_EXPIRED || result == GL_WAIT_FAILED)
    Log::Warning("GlRenderer: a frame took over 2 s to draw; not waiting for it");
  gl::DeleteSync(oldest);
}

void GlRenderer::Impl::DropFences() {
  for (const GLsync fence : framesInFlight)
    if (fence) gl::DeleteSync(fence);
  framesInFlight.clear();
}

GlRenderer::GlRenderer(gl::ProcLoader loader, GlRendererOptions options)
    : impl_(std::make_unique<Impl>()) {
  if (!loader) throw std::runtime_error("GlRenderer: no GL entry-point loader");
  // No gl call may come before this, since it fills in the entry points.
  if (const char* missing = gl::Load(loader))
    throw std::runtime_error(std::string("GlRenderer: the GL context has no ") + missing);
  GLint major = 0, minor = 0;
  gl::GetIntegerv(GL_MAJOR_VERSION, &major);
  gl::GetIntegerv(GL_MINOR_VERSION, &minor);
  if (major < 3 || (major == 3 && minor < 3))
    throw std::runtime_error("GlRenderer: needs OpenGL 3.3, the context has " + std::to_string(major) + "." +
                             std::to_string(minor));
  impl_->options = std::move(options);
  // Impl keeps this address, which holds because the renderer cannot be copied. Render therefore
  // resets stats_ in place.
  impl_->stats = &stats_;
  impl_->Init();
}

// Defined here, where Impl is a complete type, as unique_ptr needs to delete it.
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
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.pixels.resize(bottomUp.size());
  // GL returns the bottom row first, so rows are copied in reverse: at height 3, output row 0
  // comes from row 2.
  for (int y = 0; y < image.height; ++y)
    std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * row,
                bottomUp.data() + static_cast<std::size_t>(image.height - 1 - y) * row, row);
  // Alpha left over from blending would make parts of the saved image see-through.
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

// A second request before the next DrawFrame replaces the first.
void GlRenderer::RequestScreenshot(std::string path) { pendingScreenshot_ = std::move(path); }

void GlRenderer::DrawFrame(SdlWindow& window) {
  Render(window.DrawableWidth(), window.DrawableHeight());
  if (!pendingScreenshot_.empty()) {
    std::string error;
    if (!SaveScreenshotPng(pendingScreenshot_, &error)) Log::Error("GlRenderer: screenshot failed: " + error);
    // Cleared after a failure too, so a bad path is tried once and not every frame.
    pendingScreenshot_.clear();
  }
  window.Swap();
}

std::vector<StageEntry> GlRenderer::StageEntries() {
  return {{EngineStage::Render, module_order::kRenderer, [this] {
             // Without a window module the stage draws nothing. The entry captures this, so the
             // renderer must outlive it.
             if (SdlWindow* window = GetEngine()->FindModule<SdlWindow>()) DrawFrame(*window);
           }}};
}

std::string GlRenderer::RendererName() const {
  const auto* s = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
  // GetString returns null on an error, and a std::string must not be built from null.
  return s ? s : "";
}

std::string GlRenderer::VersionString() const {
  const auto* s = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
  return s ? s : "";
}

}  // namespace eng
