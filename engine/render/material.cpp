/*
 * Stores a material's property values in one vector per kind, each searched linearly by property
 * id. Setters overwrite an existing slot or append a new one, so an id occurs once per kind and
 * slots keep the order in which they were first set. Getters fall back to a default when the slot
 * is absent. For content files, the field description converts between these id-keyed slots and
 * lists keyed by property name, reusing the setters when it reads.
 */
#include "engine/render/material.h"

#include <algorithm>

#include "engine/assets/fields.h"

namespace eng {

namespace {

// Returns a pointer into the vector, or null when the id is absent. It stays valid only until the
// vector reallocates or is cleared.
template <class V>
MaterialSlot<V>* Find(std::vector<MaterialSlot<V>>& slots, int id) {
  auto it = std::find_if(slots.begin(), slots.end(), [id](const MaterialSlot<V>& s) { return s.id == id; });
  return it == slots.end() ? nullptr : &*it;
}
template <class V>
const MaterialSlot<V>* Find(const std::vector<MaterialSlot<V>>& slots, int id) {
  // The cast only reuses the search above; the result is const again, so nothing is written
  // through it.
  return Find(const_cast<std::vector<MaterialSlot<V>>&>(slots), id);
}
template <class V>
void Set(std::vector<MaterialSlot<V>>& slots, int id, V value) {
  if (auto* s = Find(slots, id)) {
    // Overwriting in place keeps the slot's position, and so the first-set order that the lists
    // expose.
    s->value = value;
  } else {
    slots.push_back({id, value});
  }
}

}  // namespace

namespace {
// The shaders that blend whatever the colour's alpha says.
const std::vector<std::string>& SeeThroughShaders() {
  // A static inside a function is built on first call, so KnownShaders can use it while
  // initialising its own list.
  static const std::vector<std::string> names = {"Sprites/Default"};
  return names;
}
}  // namespace

const std::vector<std::string>& Material::KnownShaders() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all = {"Game/Tile"};
    // Blending shaders are appended here, so a name added to SeeThroughShaders also becomes
    // acceptable in files.
    all.insert(all.end(), SeeThroughShaders().begin(), SeeThroughShaders().end());
    return all;
  }();
  return names;
}

bool Material::IsSeeThrough() const {
  const auto& blending = SeeThroughShaders();
  if (std::find(blending.begin(), blending.end(), shader_) != blending.end()) return true;
  // Looks for the slot instead of calling GetColor, whose default has alpha 0 and would make each
  // material without "_Color" see-through. On "Game/Tile", alpha 0.5 gives true, while alpha 1 or
  // no colour gives false.
  const auto* color = Find(colors_, MainColorId());
  return color && color->value.a < 1;
}

std::shared_ptr<Material> Material::CopyOf(const Material& source) {
  // The shader goes in through the constructor because CopyPropertiesFrom leaves it alone.
  auto copy = std::make_shared<Material>(source.shader_);
  copy->SetName(source.GetName() + " (Instance)");
  copy->CopyPropertiesFrom(source);
  return copy;
}

void Material::CopyPropertiesFrom(const Material& source) {
  if (&source == this) return;
  floats_ = source.floats_;
  colors_ = source.colors_;
  vectors_ = source.vectors_;
  textures_ = source.textures_;
}

int Material::MainColorId() {
  // The id is looked up once and kept, so later calls skip the name lookup.
  static const int id = PropertyToID("_Color");
  return id;
}
int Material::MainTextureId() {
  static const int id = PropertyToID("_MainTex");
  return id;
}

bool Material::HasProperty(int id) const {
  // Ids are unique only within a kind, so one id may hold a float and a colour at once; a match in
  // any list is enough.
  return Find(floats_, id) || Find(colors_, id) || Find(vectors_, id) || FindTexture(id);
}

void Material::SetColor(int id, Color c) { Set(colors_, id, c); }
Color Material::GetColor(int id) const {
  const auto* s = Find(colors_, id);
  return s ? s->value : Color::Clear();
}

void Material::SetFloat(int id, float value) { Set(floats_, id, value); }
float Material::GetFloat(int id) const {
  const auto* s = Find(floats_, id);
  return s ? s->value : 0.0f;
}

void Material::SetVector(int id, Vector4 value) { Set(vectors_, id, value); }
Vector4 Material::GetVector(int id) const {
  const auto* s = Find(vectors_, id);
  return s ? s->value : Vector4{};
}

const MaterialTextureSlot* Material::FindTexture(int id) const {
  auto it = std::find_if(textures_.begin(), textures_.end(), [id](const MaterialTextureSlot& s) { return s.id == id; });
  return it == textures_.end() ? nullptr : &*it;
}

// Finds or appends the slot for an id. The reference is into textures_, so use it before another
// slot is added. A new slot starts with no texture, offset 0 and scale 1, so setting just an
// offset already makes HasProperty true.
MaterialTextureSlot& Material::TextureSlot(int id) {
  if (const auto* s = FindTexture(id)) return const_cast<MaterialTextureSlot&>(*s);
  MaterialTextureSlot slot;
  slot.id = id;
  textures_.push_back(std::move(slot));
  return textures_.back();
}

// Setting null keeps the slot with its offset and scale; HasProperty still returns true.
void Material::SetTexture(int id, Texture* texture) { TextureSlot(id).texture = texture; }
Texture* Material::GetTexture(int id) const {
  const auto* s = FindTexture(id);
  return s ? s->texture.Get() : nullptr;
}
void Material::SetTextureOffset(int id, Vector2 offset) { TextureSlot(id).offset = offset; }
Vector2 Material::GetTextureOffset(int id) const {
  const auto* s = FindTexture(id);
  return s ? s->offset : Vector2{0, 0};
}
void Material::SetTextureScale(int id, Vector2 scale) { TextureSlot(id).scale = scale; }
Vector2 Material::GetTextureScale(int id) const {
  const auto* s = FindTexture(id);
  return s ? s->scale : Vector2{1, 1};
}

// The file lists are views of the slots: reading a list replaces that kind's values, so a file describes the
// whole material and nothing stale survives a reload.
void Material::DescribeFields(Fields<Material>& f) {
  f("shader", &Material::shader_)
      .OneOf(KnownShaders())
      .Property(
          "colors",
          [](const Material& m) {
            std::vector<MaterialColorEntry> out;
            for (const auto& s : m.colors_) out.push_back({PropertyName(s.id), s.value});
            return out;
          },
          [](Material& m, std::vector<MaterialColorEntry> entries) {
            // Clearing first drops values that the file no longer lists. Entries then go through
            // SetColor, so "_Color" listed twice ends as one slot, at the first entry's position
            // with the second one's value.
            m.colors_.clear();
            for (auto& e : entries) m.SetColor(e.name, e.value);
          })
      .Property(
          "floats",
          [](const Material& m) {
            std::vector<MaterialFloatEntry> out;
            for (const auto& s : m.floats_) out.push_back({PropertyName(s.id), s.value});
            return out;
          },
          [](Material& m, std::vector<MaterialFloatEntry> entries) {
            m.floats_.clear();
            for (auto& e : entries) m.SetFloat(e.name, e.value);
          })
      .Property(
          "vectors",
          [](const Material& m) {
            std::vector<MaterialVectorEntry> out;
            for (const auto& s : m.vectors_) out.push_back({PropertyName(s.id), s.value});
            return out;
          },
          [](Material& m, std::vector<MaterialVectorEntry> entries) {
            m.vectors_.clear();
            for (auto& e : entries) m.SetVector(e.name, e.value);
          })
      .Property(
          "textures",
          [](const Material& m) {
            std::vector<MaterialTextureEntry> out;
            for (const auto& s : m.textures_) out.push_back({PropertyName(s.id), s.texture.Get(), s.offset, s.scale});
            return out;
          },
          [](Material& m, std::vector<MaterialTextureEntry> entries) {
            m.textures_.clear();
            for (auto& e : entries) {
              // A repeated name returns the same slot, and as all three members are assigned, the
              // later entry replaces the earlier one completely.
              MaterialTextureSlot& slot = m.TextureSlot(PropertyToID(e.name));
              slot.texture = e.texture;
              slot.offset = e.offset;
              slot.scale = e.scale;
            }
          });
}

void MaterialFloatEntry::DescribeFields(Fields<MaterialFloatEntry>& f) {
  f("name", &MaterialFloatEntry::name)("value", &MaterialFloatEntry::value);
}

void MaterialColorEntry::DescribeFields(Fields<MaterialColorEntry>& f) {
  f("name", &MaterialColorEntry::name)("value", &MaterialColorEntry::value);
}

void MaterialVectorEntry::DescribeFields(Fields<MaterialVectorEntry>& f) {
  f("name", &MaterialVectorEntry::name)("value", &MaterialVectorEntry::value);
}

void MaterialTextureEntry::DescribeFields(Fields<MaterialTextureEntry>& f) {
  f("name", &MaterialTextureEntry::name)("texture", &MaterialTextureEntry::texture)(
      "offset", &MaterialTextureEntry::offset)("scale", &MaterialTextureEntry::scale);
}

}  // namespace eng
