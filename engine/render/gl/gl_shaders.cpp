#include "engine/render/gl/gl_shaders.h"

#include <stdexcept>
#include <string>

namespace eng::detail {

// Meshes: one instanced draw per (mesh, material). The model matrix and a tint come per instance, the
// material's values as uniforms.
const char* const kMeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec2 aUv;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vNormal;
out vec4 vColor;
centroid out vec2 vUv;
out float vDepth;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 view = uView * (model * vec4(aPosition, 1.0));
  // The inverse transpose keeps normals perpendicular under non-uniform scale (stretched hexagons).
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vColor = aColor * iColor;
  vUv = aUv;
  vDepth = view.z;
  gl_Position = uProjection * view;
}
)";

// The tile look: main colour times the picture, blended toward the overlay colour by its lerp, then
// covered by the override picture by the main-colours lerp. Missing pictures sample white.
const char* const kMeshFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
centroid in vec2 vUv;
in float vDepth;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec4 uMainTexST;
uniform vec4 uOverrideColor;
uniform float uOverrideColorLerp;
uniform sampler2D uOverrideMainTex;
uniform vec4 uOverrideMainTexST;
uniform float uOverrideMainColorsLerp;
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor * texture(uMainTex, vUv * uMainTexST.xy + uMainTexST.zw);
  vec3 albedo = mix(base.rgb, uOverrideColor.rgb, uOverrideColorLerp);
  vec3 cover = texture(uOverrideMainTex, vUv * uOverrideMainTexST.xy + uOverrideMainTexST.zw).rgb;
  albedo = mix(albedo, cover, uOverrideMainColorsLerp);
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vec3 color = albedo * (uAmbient + uLightColor * diffuse);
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
  fragColor = vec4(mix(uFogColor, color, f), base.a);
}
)";

// UI, sky, sprites, world texts and anything else flat, through uTransform: pixels to clip space for the
// overlay and the sky, world to clip space in a camera's pass. Kind 0 takes its coverage from the glyph
// atlas (uv in atlas pixels; solid quads point at its full block), kind 1 samples a texture (uv 0..1).
const char* const kFlatVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;
uniform mat4 uTransform;
// Centroid: a pixel on an edge samples inside the quad, not past its border (where a repeating texture
// would show its other side).
centroid out vec2 vUv;
out vec4 vColor;
out float vKind;
void main() {
  vUv = aUv;
  vColor = aColor;
  vKind = aKind;
  gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

const char* const kFlatFragmentShader = R"(#version 330 core
centroid in vec2 vUv;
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

namespace {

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

}  // namespace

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

}  // namespace eng::detail
