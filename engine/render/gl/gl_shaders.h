#pragma once
// The renderer's two GLSL programs: lit instanced meshes, and flat 2D geometry (UI, sky).
#include "engine/render/gl/gl_api.h"

namespace eng::detail {

extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;
extern const char* const kFlatVertexShader;
extern const char* const kFlatFragmentShader;

/// Compiles and links; throws std::runtime_error naming `what` with the driver's log when either fails.
GLuint BuildProgram(const char* vertex, const char* fragment, const char* what);

}  // namespace eng::detail
