#include "framework/utils/extensions.h"

#include <chrono>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/rect_transform.h"
#include "framework/utils/exclusive_random.h"

namespace Kestrin::Utils::detail {

eng::Random& EngineRandom() {
  eng::Engine* engine = eng::Engine::Current();
  if (!engine) throw std::logic_error("Extensions: a random draw needs a running engine");
  return engine->GetRandom();
}

}  // namespace Kestrin::Utils::detail

namespace {

using Kestrin::Utils::detail::EngineRandom;
using Kestrin::Utils::detail::FloatText;
using Kestrin::Utils::detail::IntegerText;

template <class P>
P* Require(P* p, const char* function) {
  if (!p) throw std::invalid_argument(std::string("Extensions::") + function + ": argument is null");
  return p;
}

// Integer arithmetic throughout: binary floats would misround values like 1150 / 1000.
std::string AbbreviateNumber(int number, bool floorThousands) {
  const std::int64_t n = number;
  const std::int64_t size = n < 0 ? -n : n;  // in 64 bits, so INT_MIN has a size too
  if (size <= 999) return IntegerText(n);

  std::int64_t divisor = 1000000000;
  std::int64_t decimalScale = 1000;
  char unit = 'B';
  if (size <= 999999) {
    divisor = 1000;
    decimalScale = 10;
    unit = 'K';
  } else if (size <= 999999999) {
    divisor = 1000000;
    decimalScale = 100;
    unit = 'M';
  }

  std::int64_t value = size;
  if (floorThousands && unit == 'K') value -= value % 100;
  const std::int64_t step = divisor / decimalScale;  // the worth of the last shown decimal
  std::int64_t scaled = value / step;
  if ((value % step) * 2 >= step) ++scaled;  // halves away from zero, as the sign is put back later

  std::string text = n < 0 ? "-" : "";
  text += IntegerText(scaled / decimalScale);
  std::int64_t fraction = scaled % decimalScale;
  if (fraction != 0) {
    std::string digits = IntegerText(fraction);
    std::int64_t width = 1;
    for (std::int64_t s = decimalScale; s > 10; s /= 10) ++width;
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    text += '.';
    text += digits;
  }
  text += unit;
  return text;
}

// The three functions share one body each for world and local Euler angles.
void ConstrainEuler(eng::Vector3& e, float maxX, float maxY, float maxZ) {
  e.x = eng::Mathf::Clamp(Extensions::GetWrappedAngle(e.x), -maxX, maxX);
  e.y = eng::Mathf::Clamp(Extensions::GetWrappedAngle(e.y), -maxY, maxY);
  e.z = eng::Mathf::Clamp(Extensions::GetWrappedAngle(e.z), -maxZ, maxZ);
}

void ConstrainLocalAxis(eng::Transform* t, int axis, float max, const char* function) {
  Require(t, function);
  eng::Vector3 e = t->GetLocalEulerAngles();
  e[axis] = eng::Mathf::Clamp(Extensions::GetWrappedAngle(e[axis]), -max, max);
  t->SetLocalEulerAngles(e);
}

void SetLocalAxis(eng::Transform* t, int axis, float value, const char* function) {
  Require(t, function);
  eng::Vector3 e = t->GetLocalEulerAngles();
  e[axis] = value;
  t->SetLocalEulerAngles(e);
}

struct Hsv {
  float h, s, v;
};
Hsv ToHsv(eng::Color c) {
  Hsv r{};
  eng::RGBToHSV(c, r.h, r.s, r.v);
  return r;
}
eng::Color FromHsv(Hsv c) { return eng::HSVToRGB(c.h, c.s, c.v, true); }

const eng::TypeInfo& ComponentTypeNamed(std::string_view name, const char* function) {
  const eng::TypeInfo* info = eng::TypeRegistry::Find(name);
  if (!info)
    throw std::invalid_argument(std::string("Extensions::") + function + ": no type is registered as \"" +
                                std::string(name) + "\"");
  return *info;
}

void RequireComponentType(const eng::TypeInfo& type, const char* function) {
  if (type.Kind() != eng::TypeKind::Component)
    throw std::invalid_argument(std::string("Extensions::") + function + ": " + type.Name() + " is not a component type");
}

eng::Component* FindExact(const eng::GameObject* owner, const eng::TypeInfo& type) {
  for (const auto& c : owner->Components())
    if (c->IsAlive() && std::type_index(typeid(*c)) == type.CppType()) return c.get();
  return nullptr;
}

}  // namespace

// ---- vectors -------------------------------------------------------------------------------

eng::Vector3 Extensions::Vector3Abs(eng::Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// ---- numbers -------------------------------------------------------------------------------

float Extensions::Remap(float value, float from1, float to1, float from2, float to2) {
  return from2 + (value - from1) / (to1 - from1) * (to2 - from2);
}

float Extensions::Remap(int value, float from1, float to1, float from2, float to2) {
  return Remap(static_cast<float>(value), from1, to1, from2, to2);
}

int Extensions::ToInt(float value) {
  if (std::isnan(value)) return 0;
  // 2^31 is exact in float; anything at or beyond it (or at or below -2^31 - 1) saturates.
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

float Extensions::LerpFast(float value, eng::Vector2 range, float target, float lerp) {
  const float t = eng::Mathf::Clamp01(lerp);
  const float size = range.y - range.x;
  const float d = std::fabs(value - target);
  if (d <= size / 2.0f) return value + (target - value) * t;
  const float step = (size - d) * t;
  if (value < target) {
    float result = value - step;
    if (result < range.x) result = result + range.y - range.x;
    return result;
  }
  float result = value + step;
  if (result > range.y) result = result + range.x - range.y;
  return result;
}

float Extensions::GetWrappedAngle(float currentRotation) {
  const float r = std::fmod(currentRotation, 360.0f);
  return r > 180.0f ? r - 360.0f : r;
}

int Extensions::CalculateCircleIndex(int index, int collectionSize) {
  if (collectionSize <= 0)
    throw std::invalid_argument("Extensions::CalculateCircleIndex: collection size must be at least 1, got " +
                                IntegerText(collectionSize));
  const int r = index % collectionSize;  // truncating: r has the sign of index
  if (r == 0) return 0;
  return index < 0 ? r + collectionSize : r;
}

std::vector<int> Extensions::CreateFillFromToArray(int from, int to) {
  if (from > to)
    throw std::invalid_argument("Extensions::CreateFillFromToArray: from (" + IntegerText(from) +
                                ") is greater than to (" + IntegerText(to) + ")");
  std::vector<int> values;
  values.reserve(static_cast<std::size_t>(static_cast<std::int64_t>(to) - from));
  FillFromTo(values, from, to);
  return values;
}

void Extensions::FillFromTo(std::vector<int>& list, int from, int to) {
  for (int i = from; i < to; ++i) list.push_back(i);
}

int Extensions::GetMinElement(std::span<const int> values) {
  int m = std::numeric_limits<int>::max();
  for (int v : values) m = v < m ? v : m;
  return m;
}

int Extensions::GetMaxElement(std::span<const int> values) {
  int m = std::numeric_limits<int>::min();
  for (int v : values) m = v > m ? v : m;
  return m;
}

eng::Vector3 Extensions::GetMean(std::span<const eng::Vector3> positions) {
  if (positions.empty()) return eng::Vector3::Zero();
  eng::Vector3 sum;
  for (const auto& p : positions) sum += p;
  return sum / static_cast<float>(positions.size());
}

float Extensions::CalculateDistance(std::span<const eng::Vector3> points) {
  float total = 0;
  for (std::size_t i = 1; i < points.size(); ++i) total += eng::Vector3::Distance(points[i - 1], points[i]);
  return total;
}

std::string Extensions::GetAbbreviation(int number) { return AbbreviateNumber(number, false); }

std::string Extensions::GetAbbreviationRoundToFloor(int number) { return AbbreviateNumber(number, true); }

// ---- random --------------------------------------------------------------------------------

float Extensions::GetRandom(float value) { return EngineRandom().Range(-value, value); }

float Extensions::GetRandom(eng::Vector2 range) { return EngineRandom().Range(range.x, range.y); }

int Extensions::GetRandomToInt(eng::Vector2 range) { return ToInt(GetRandom(range)); }

eng::Vector3 Extensions::GetRandom(eng::Vector3 range) {
  eng::Random& random = EngineRandom();
  eng::Vector3 v;
  v.x = random.Range(-range.x, range.x);
  v.y = random.Range(-range.y, range.y);
  v.z = random.Range(-range.z, range.z);
  return v;
}

int Extensions::GetRandomFromRange(eng::Vector2Int range) { return EngineRandom().Range(range.x, range.y); }

int Extensions::GetRandomSign() { return EngineRandom().Range(0.0f, 1.0f) <= 0.5f ? -1 : 1; }

eng::Vector3 Extensions::GetRandomVector3(float rangeValue) {
  return GetRandom(eng::Vector3{rangeValue, rangeValue, rangeValue});
}

eng::Vector3 Extensions::GetRandomVector3(float rangeValue, int rangeValueAxisesCount) {
  float values[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i)
    if (rangeValueAxisesCount >= i + 1) values[i] = GetRandom(rangeValue);
  // A fresh bag hands the three values out in random order, so the offsets land on random axes.
  Kestrin::Utils::ExclusiveRandom<float> axes{values[0], values[1], values[2]};
  eng::Vector3 v;
  v.x = axes.GetNext();
  v.y = axes.GetNext();
  v.z = axes.GetNext();
  return v;
}

eng::Random& Extensions::ShuffleRandom() {
  static eng::Random random(static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  return random;
}

void Extensions::SetShuffleSeed(std::uint64_t seed) { ShuffleRandom().InitState(seed); }

// ---- texts ---------------------------------------------------------------------------------

std::string Extensions::ToKestrinString(eng::Vector2 v) { return "(" + FloatText(v.x) + "; " + FloatText(v.y) + ")"; }

std::string Extensions::ToKestrinString(eng::Vector3 v) {
  return "(" + FloatText(v.x) + "; " + FloatText(v.y) + "; " + FloatText(v.z) + ")";
}

std::string Extensions::ToKestrinString(eng::Vector2Int v) {
  return "(" + IntegerText(v.x) + ", " + IntegerText(v.y) + ")";
}

std::string Extensions::ToKestrinString(const std::vector<eng::Vector2Int>& list) {
  std::string text;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += ", ";
    text += ToKestrinString(list[i]);
  }
  return text;
}

std::string Extensions::GetAbbreviation(std::string_view source, int length) {
  if (length < 3)
    throw std::invalid_argument("Extensions::GetAbbreviation: length must be at least 3, got " + IntegerText(length));
  const std::size_t keep = static_cast<std::size_t>(length - 3);
  // Byte offset where each code point starts; continuation bytes are 10xxxxxx.
  std::size_t points = 0;
  std::size_t cut = source.size();
  for (std::size_t i = 0; i < source.size(); ++i) {
    if ((static_cast<unsigned char>(source[i]) & 0xC0u) == 0x80u) continue;
    if (points == keep) cut = i;
    ++points;
  }
  if (points <= keep) return std::string(source);
  return std::string(source.substr(0, cut)) + "...";
}

std::string Extensions::ReplaceLastOccurrence(std::string_view source, std::string_view find, std::string_view replace) {
  std::string text(source);
  if (find.empty()) return text;
  const std::size_t at = source.rfind(find);
  if (at == std::string_view::npos) return text;
  text.replace(at, find.size(), replace);
  return text;
}

// ---- HSV -----------------------------------------------------------------------------------

float Extensions::GetHue01(eng::Color c) { return ToHsv(c).h; }
float Extensions::GetSaturation1(eng::Color c) { return ToHsv(c).s; }
float Extensions::GetBrightness01(eng::Color c) { return ToHsv(c).v; }

eng::Color Extensions::UpdateHue01(eng::Color c, float hue) {
  Hsv h = ToHsv(c);
  h.h = hue;
  return FromHsv(h);
}
eng::Color Extensions::UpdateSaturation01(eng::Color c, float saturation) {
  Hsv h = ToHsv(c);
  h.s = saturation;
  return FromHsv(h);
}
eng::Color Extensions::UpdateBrightness01(eng::Color c, float brightness) {
  Hsv h = ToHsv(c);
  h.v = brightness;
  return FromHsv(h);
}
eng::Color Extensions::IncreaseHue01(eng::Color c, float value) {
  Hsv h = ToHsv(c);
  h.h = eng::Mathf::Clamp01(h.h + value);
  return FromHsv(h);
}
eng::Color Extensions::IncreaseSaturation01(eng::Color c, float value) {
  Hsv h = ToHsv(c);
  h.s = eng::Mathf::Clamp01(h.s + value);
  return FromHsv(h);
}
eng::Color Extensions::IncreaseBrightness01(eng::Color c, float value) {
  Hsv h = ToHsv(c);
  h.v = eng::Mathf::Clamp01(h.v + value);
  return FromHsv(h);
}

// ---- transforms ----------------------------------------------------------------------------

void Extensions::ResetRotation(eng::Transform* t) { Require(t, "ResetRotation")->SetRotation(eng::Quaternion::Identity()); }
void Extensions::ResetLocalRotation(eng::Transform* t) {
  Require(t, "ResetLocalRotation")->SetLocalRotation(eng::Quaternion::Identity());
}

float Extensions::GetRotationX(const eng::Transform* t) { return Require(t, "GetRotationX")->GetEulerAngles().x; }
float Extensions::GetRotationY(const eng::Transform* t) { return Require(t, "GetRotationY")->GetEulerAngles().y; }
float Extensions::GetRotationZ(const eng::Transform* t) { return Require(t, "GetRotationZ")->GetEulerAngles().z; }
float Extensions::GetLocalRotationX(const eng::Transform* t) {
  return Require(t, "GetLocalRotationX")->GetLocalEulerAngles().x;
}
float Extensions::GetLocalRotationY(const eng::Transform* t) {
  return Require(t, "GetLocalRotationY")->GetLocalEulerAngles().y;
}
float Extensions::GetLocalRotationZ(const eng::Transform* t) {
  return Require(t, "GetLocalRotationZ")->GetLocalEulerAngles().z;
}

void Extensions::SetLocalRotationX(eng::Transform* t, float value) { SetLocalAxis(t, 0, value, "SetLocalRotationX"); }
void Extensions::SetLocalRotationY(eng::Transform* t, float value) { SetLocalAxis(t, 1, value, "SetLocalRotationY"); }
void Extensions::SetLocalRotationZ(eng::Transform* t, float value) { SetLocalAxis(t, 2, value, "SetLocalRotationZ"); }

namespace {
eng::RectTransform* RectOfImage(eng::Image* image, const char* function) {
  eng::RectTransform* rect = Require(image, function)->GetRectTransform();
  return Require(rect, function);
}
}  // namespace

void Extensions::SetSizeDelta(eng::Image* image, eng::Vector2 size) {
  RectOfImage(image, "SetSizeDelta")->SetSizeDelta(size);
}
void Extensions::SetSizeDeltaX(eng::Image* image, float x) {
  eng::RectTransform* rect = RectOfImage(image, "SetSizeDeltaX");
  rect->SetSizeDelta({x, rect->GetSizeDelta().y});
}
void Extensions::SetSizeDeltaY(eng::Image* image, float y) {
  eng::RectTransform* rect = RectOfImage(image, "SetSizeDeltaY");
  rect->SetSizeDelta({rect->GetSizeDelta().x, y});
}

void Extensions::ConstraintRotation(eng::Transform* transform, float maxX, float maxY, float maxZ) {
  Require(transform, "ConstraintRotation");
  eng::Vector3 e = transform->GetEulerAngles();
  ConstrainEuler(e, maxX, maxY, maxZ);
  transform->SetRotation(eng::Quaternion::Euler(e));
}

void Extensions::ConstraintLocalRotation(eng::Transform* transform, float maxX, float maxY, float maxZ) {
  Require(transform, "ConstraintLocalRotation");
  eng::Vector3 e = transform->GetLocalEulerAngles();
  ConstrainEuler(e, maxX, maxY, maxZ);
  transform->SetLocalRotation(eng::Quaternion::Euler(e));
}

void Extensions::ConstraintLocalRotationX(eng::Transform* transform, float maxX) {
  ConstrainLocalAxis(transform, 0, maxX, "ConstraintLocalRotationX");
}
void Extensions::ConstraintLocalRotationY(eng::Transform* transform, float maxY) {
  ConstrainLocalAxis(transform, 1, maxY, "ConstraintLocalRotationY");
}
void Extensions::ConstraintLocalRotationZ(eng::Transform* transform, float maxZ) {
  ConstrainLocalAxis(transform, 2, maxZ, "ConstraintLocalRotationZ");
}

eng::Vector3 Extensions::WorldToLocal(eng::Vector3 worldPoint, eng::Vector3 originPosition, eng::Quaternion originRotation) {
  return eng::Quaternion::Inverse(originRotation) * (worldPoint - originPosition);
}

eng::Vector3 Extensions::LocalToWorld(eng::Vector3 localPosition, eng::Vector3 originPosition, eng::Quaternion originRotation) {
  return originRotation * localPosition + originPosition;
}

eng::Vector3 Extensions::LocalToWorld(eng::Vector3 localPosition, const eng::Transform* origin) {
  return Require(origin, "LocalToWorld")->TransformPoint(localPosition);
}

std::vector<eng::Transform*> Extensions::GetChilds(const eng::Transform* t) { return Require(t, "GetChilds")->Children(); }

void Extensions::DestroyChildren(eng::GameObject* gameObject) {
  const std::vector<eng::Transform*> children = Require(gameObject, "DestroyChildren")->GetTransform()->Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) eng::Destroy((*it)->GetGameObject());
}

void Extensions::DestroyChildrenImmediate(eng::GameObject* gameObject) {
  // A copy: each immediate destroy takes the child out of the live list.
  const std::vector<eng::Transform*> children =
      Require(gameObject, "DestroyChildrenImmediate")->GetTransform()->Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) eng::DestroyImmediate((*it)->GetGameObject());
}

eng::GameObject* Extensions::InstantiateInEditor(eng::GameObject* /*gameObject*/, eng::GameObject* /*templateObject*/) {
  return nullptr;
}

void Extensions::ThrowEmpty(const char* function) {
  throw std::out_of_range(std::string("Extensions::") + function + ": the collection is empty");
}

eng::GameObject* Extensions::RequireObject(const eng::Component* component, const char* function) {
  Require(component, function);
  return Require(component->GetGameObject(), function);
}

bool Extensions::TryAddComponent(eng::Component* component, const eng::TypeInfo& componentType) {
  eng::GameObject* owner = RequireObject(component, "TryAddComponent");
  RequireComponentType(componentType, "TryAddComponent");
  if (FindExact(owner, componentType)) return false;
  std::unique_ptr<eng::Object> made = componentType.Create();
  auto* added = dynamic_cast<eng::Component*>(made.get());
  if (!added) throw std::invalid_argument("Extensions::TryAddComponent: " + componentType.Name() + " made no component");
  made.release();
  owner->AddComponentOwned(std::unique_ptr<eng::Component>(added));
  return true;
}

bool Extensions::TryAddComponent(eng::Component* component, std::string_view componentType) {
  return TryAddComponent(component, ComponentTypeNamed(componentType, "TryAddComponent"));
}

bool Extensions::TryRemoveComponent(eng::Component* component, const eng::TypeInfo& componentType) {
  eng::GameObject* owner = RequireObject(component, "TryRemoveComponent");
  RequireComponentType(componentType, "TryRemoveComponent");
  eng::Component* found = FindExact(owner, componentType);
  if (!found) return false;
  if (found == owner->GetTransform()) {
    eng::Log::Error("Extensions::TryRemoveComponent: an object's Transform cannot be removed", owner);
    return false;
  }
  eng::Destroy(found);
  return true;
}

bool Extensions::TryRemoveComponent(eng::Component* component, std::string_view componentType) {
  return TryRemoveComponent(component, ComponentTypeNamed(componentType, "TryRemoveComponent"));
}

void Extensions::ResetVelocity(eng::Rigidbody* rb) {
  if (!rb) throw std::invalid_argument("Extensions::ResetVelocity: argument is null");
  rb->SetVelocity(eng::Vector3{});
  rb->SetAngularVelocity(eng::Vector3{});
}

namespace {
std::vector<eng::Collider*> CapsuleOverlap(const eng::CapsuleCollider* col, std::uint32_t layerMask) {
  if (!col) throw std::invalid_argument("Extensions::OverlapCapsule: argument is null");
  const int direction = col->GetDirection();
  if (direction < 0 || direction > 2)
    throw std::out_of_range("Extensions::OverlapCapsule: capsule direction must be 0, 1 or 2, got " +
                            std::to_string(direction));
  const eng::Transform* t = col->GetTransform();
  if (!t) throw std::invalid_argument("Extensions::OverlapCapsule: the collider has no object");
  eng::Vector3 axis{};
  axis[direction] = 1;
  // A capsule shorter than its two caps is a sphere; a negative half-length would instead stretch the
  // tested segment past the collider's own shape.
  const float h = std::max(0.0f, col->GetHeight() * 0.5f - col->GetRadius());
  const eng::Vector3 point0 = t->TransformPoint(col->GetCenter() - axis * h);
  const eng::Vector3 point1 = t->TransformPoint(col->GetCenter() + axis * h);
  return eng::Physics::OverlapCapsule(point0, point1, col->GetRadius(), layerMask);
}
}  // namespace

std::vector<eng::Collider*> Extensions::OverlapCapsule(const eng::CapsuleCollider* col) {
  return CapsuleOverlap(col, eng::Physics::kAllLayers);
}

std::vector<eng::Collider*> Extensions::OverlapCapsule(const eng::CapsuleCollider* col, int layerMask) {
  return CapsuleOverlap(col, static_cast<std::uint32_t>(layerMask));
}
