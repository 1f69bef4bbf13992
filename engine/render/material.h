#pragma once
// Materials: a shader name and the values of its properties. The GL back end reads the values as uniforms;
// game code changes them by property id (eng::PropertyToID) or by name. There are no shader definitions in
// the data model, so a material has exactly the properties that content or code gave it.
//
// Content form (a settings asset under resources/; every list is optional):
//   {"$type": "Material", "shader": "Game/Tile",
//    "colors":   [{"name": "_Color", "value": {"r": 1, "g": 0.5, "b": 0, "a": 1}}],
//    "floats":   [{"name": "_OverrideColorLerp", "value": 0}],
//    "vectors":  [{"name": "_CustomLightDirection", "value": {"x": 0, "y": -1, "z": 0.5, "w": 0}}],
//    "textures": [{"name": "_MainTex", "texture": "Textures/Tile", "offset": {"x": 0, "y": 0}, "scale": {"x": 1, "y": 1}}]}
// A name listed twice keeps its last value.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/fields_fwd.h"
#include "engine/core/property_id.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/texture.h"

namespace eng {

/// One entry of a material file's "floats".
struct MaterialFloatEntry {
  std::string name;
  float value = 0;
  static void DescribeFields(Fields<MaterialFloatEntry>& f);
};
/// One entry of "colors".
struct MaterialColorEntry {
  std::string name;
  Color value{};
  static void DescribeFields(Fields<MaterialColorEntry>& f);
};
/// One entry of "vectors".
struct MaterialVectorEntry {
  std::string name;
  Vector4 value{};
  static void DescribeFields(Fields<MaterialVectorEntry>& f);
};
/// One entry of "textures": the texture (may be none) and its coordinate offset and scale.
struct MaterialTextureEntry {
  std::string name;
  Texture* texture = nullptr;
  Vector2 offset{0, 0};
  Vector2 scale{1, 1};
  static void DescribeFields(Fields<MaterialTextureEntry>& f);
};

/// A texture property as the back end reads it. Shaders get offset and scale as one vec4 uniform
/// "<name>_ST" = (scale.x, scale.y, offset.x, offset.y).
struct MaterialTextureSlot {
  int id = -1;
  /// Reads as none once the texture is destroyed.
  Ref<Texture> texture;
  Vector2 offset{0, 0};
  Vector2 scale{1, 1};
};

template <class V>
struct MaterialSlot {
  int id = -1;
  V value{};
};

class Material : public Asset, public std::enable_shared_from_this<Material> {
 public:
  Material() = default;
  explicit Material(std::string shader) : shader_(std::move(shader)) {}

  /// A run-time copy with its own values (same shader and properties), named "<name> (Instance)". Renderers
  /// that are given a shared_ptr-owned material keep it alive.
  static std::shared_ptr<Material> CopyOf(const Material& source);
  /// Replaces every property value with `source`'s; the shader stays.
  void CopyPropertiesFrom(const Material& source);

  const std::string& Shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }
  /// The shaders the renderer draws; a material file naming another is refused.
  static const std::vector<std::string>& KnownShaders();
  /// Whether the back end draws it blended over what is behind, in the see-through pass (back to front,
  /// leaving the depth as it is): a blending shader, or a main colour with alpha below 1.
  bool IsSeeThrough() const;

  /// Ids of the properties the game uses most.
  static int MainColorId();    // "_Color"
  static int MainTextureId();  // "_MainTex"

  /// Whether a value of any kind was given to the property.
  bool HasProperty(int id) const;
  bool HasProperty(std::string_view name) const { return HasProperty(PropertyToID(name)); }

  // Setting a property that is not there adds it; getting one that is not there gives the kind's zero
  // (transparent black, 0, the zero vector, no texture, offset 0 and scale 1).
  void SetColor(int id, Color c);
  void SetColor(std::string_view name, Color c) { SetColor(PropertyToID(name), c); }
  Color GetColor(int id) const;
  Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }
  /// The main colour, "_Color".
  Color GetColor() const { return GetColor(MainColorId()); }
  void SetColor(Color c) { SetColor(MainColorId(), c); }

  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }

  void SetVector(int id, Vector4 value);
  void SetVector(std::string_view name, Vector4 value) { SetVector(PropertyToID(name), value); }
  Vector4 GetVector(int id) const;
  Vector4 GetVector(std::string_view name) const { return GetVector(PropertyToID(name)); }

  void SetTexture(int id, Texture* texture);
  void SetTexture(std::string_view name, Texture* texture) { SetTexture(PropertyToID(name), texture); }
  /// Null when unset or destroyed.
  Texture* GetTexture(int id) const;
  Texture* GetTexture(std::string_view name) const { return GetTexture(PropertyToID(name)); }
  void SetTextureOffset(int id, Vector2 offset);
  void SetTextureOffset(std::string_view name, Vector2 offset) { SetTextureOffset(PropertyToID(name), offset); }
  Vector2 GetTextureOffset(int id) const;
  Vector2 GetTextureOffset(std::string_view name) const { return GetTextureOffset(PropertyToID(name)); }
  void SetTextureScale(int id, Vector2 scale);
  void SetTextureScale(std::string_view name, Vector2 scale) { SetTextureScale(PropertyToID(name), scale); }
  Vector2 GetTextureScale(int id) const;
  Vector2 GetTextureScale(std::string_view name) const { return GetTextureScale(PropertyToID(name)); }
  /// "_MainTex".
  Texture* GetMainTexture() const { return GetTexture(MainTextureId()); }
  void SetMainTexture(Texture* texture) { SetTexture(MainTextureId(), texture); }

  /// Every value, per kind, in the order the properties were first set (for the back end and for writing).
  const std::vector<MaterialSlot<float>>& Floats() const { return floats_; }
  const std::vector<MaterialSlot<Color>>& Colors() const { return colors_; }
  const std::vector<MaterialSlot<Vector4>>& Vectors() const { return vectors_; }
  const std::vector<MaterialTextureSlot>& Textures() const { return textures_; }

  static void DescribeFields(Fields<Material>& f);

 private:
  MaterialTextureSlot& TextureSlot(int id);
  const MaterialTextureSlot* FindTexture(int id) const;

  std::string shader_;
  std::vector<MaterialSlot<float>> floats_;
  std::vector<MaterialSlot<Color>> colors_;
  std::vector<MaterialSlot<Vector4>> vectors_;
  std::vector<MaterialTextureSlot> textures_;
};

}  // namespace eng
