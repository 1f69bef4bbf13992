#pragma once
// Small helpers used all over the game: vector and colour setters, number and index rules, random picks,
// list operations, short texts, HSV tweaks and transform shortcuts. One static class, no namespace, so
// call sites read the same everywhere: Extensions::CalculateCircleIndex(i, n).
//
// Random functions draw from the engine's shared generator (seeded by the engine), except Shuffle, which
// has its own clock-seeded generator so that shuffles do not disturb replays of the engine's sequence.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/ui/image.h"
#include "engine/math/vector.h"
#include "framework/utils/extensions_detail.h"

namespace eng {
class CapsuleCollider;
class Collider;
class Rigidbody;
}  // namespace eng

class Extensions {
 public:
  Extensions() = delete;

  // ---- vector and colour setters ------------------------------------------------------------

  /// Copy of v with x replaced.
  static eng::Vector2 NewSetX(eng::Vector2 v, float x) { return {x, v.y}; }
  /// Copy of v with y replaced.
  static eng::Vector2 NewSetY(eng::Vector2 v, float y) { return {v.x, y}; }
  /// Copy of v with x replaced.
  static eng::Vector3 NewSetX(eng::Vector3 v, float x) { return {x, v.y, v.z}; }
  /// Copy of v with y replaced.
  static eng::Vector3 NewSetY(eng::Vector3 v, float y) { return {v.x, y, v.z}; }
  /// Copy of v with z replaced.
  static eng::Vector3 NewSetZ(eng::Vector3 v, float z) { return {v.x, v.y, z}; }
  /// Copy of the colour with alpha replaced; not clamped.
  static eng::Color NewSetAlpha01(eng::Color c, float aplha) { return {c.r, c.g, c.b, aplha}; }
  /// Component-wise absolute value.
  static eng::Vector3 Vector3Abs(eng::Vector3 v);
  /// The larger of x and y.
  static float Max(eng::Vector2 v) { return v.x > v.y ? v.x : v.y; }
  /// The larger of x and y.
  static int Max(eng::Vector2Int v) { return v.x > v.y ? v.x : v.y; }

  // ---- numbers and indexes -------------------------------------------------------------------

  /// from2 + (value - from1) / (to1 - from1) * (to2 - from2), not clamped. from1 == to1 gives a
  /// non-finite result (callers pass distinct ends).
  static float Remap(float value, float from1, float to1, float from2, float to2);
  /// Remap of an integer value.
  static float Remap(int value, float from1, float to1, float from2, float to2);
  /// from <= value <= to, both ends included.
  static bool IsInRange(float value, float from, float to) { return from <= value && value <= to; }
  /// range.x <= value <= range.y, both ends included.
  static bool IsInRange(float value, eng::Vector2 range) { return IsInRange(value, range.x, range.y); }
  /// Truncated toward zero. Values beyond the int range saturate at its ends; NaN gives 0.
  static int ToInt(float value);
  /// Moves value toward target on the circular range [range.x, range.y] (an angle, a hue), taking the
  /// shorter way round and wrapping past the ends; lerp is clamped to [0, 1].
  static float LerpFast(float value, eng::Vector2 range, float target, float lerp);
  /// Remainder by 360 with the angle's sign, folded into (-180, 180] for angles in [0, 360).
  /// Negative input stays negative: -270 gives -270.
  static float GetWrappedAngle(float currentRotation);
  /// index folded into [0, collectionSize): -1 gives size - 1, size + 2 gives 2.
  /// Throws std::invalid_argument when collectionSize is 0 or negative.
  static int CalculateCircleIndex(int index, int collectionSize);
  /// from, from + 1, ..., to - 1 (empty when equal). Throws std::invalid_argument when from > to.
  static std::vector<int> CreateFillFromToArray(int from, int to);
  /// Appends from .. to - 1; nothing when from >= to.
  static void FillFromTo(std::vector<int>& list, int from, int to);
  /// Smallest element; 2147483647 for an empty input.
  static int GetMinElement(std::span<const int> values);
  /// Largest element; -2147483648 for an empty input.
  static int GetMaxElement(std::span<const int> values);
  /// Component-wise average; the zero vector for an empty input.
  static eng::Vector3 GetMean(std::span<const eng::Vector3> positions);
  /// Length of the polyline through the points; 0 for fewer than two.
  static float CalculateDistance(std::span<const eng::Vector3> points);
  /// Short text of a number: "999", "1.3K", "1000K", "1.23M", "2.147B". Decimals round to the nearest,
  /// halves away from zero (1250 gives "1.3K", -1250 gives "-1.3K"); trailing zeros are dropped.
  static std::string GetAbbreviation(int number);
  /// Like GetAbbreviation, but in the thousands the number is first cut toward zero to whole hundreds,
  /// so the shown decimal never rises there (1999 gives "1.9K", 999999 gives "999.9K").
  static std::string GetAbbreviationRoundToFloor(int number);

  // ---- random values ------------------------------------------------------------------------

  /// Uniform in [-value, value] (engine generator).
  static float GetRandom(float value);
  /// Uniform in [range.x, range.y] (engine generator).
  static float GetRandom(eng::Vector2 range);
  /// Uniform float in [range.x, range.y], truncated toward zero (engine generator).
  static int GetRandomToInt(eng::Vector2 range);
  /// Each component uniform in [-c, c], drawn x, y, z (engine generator).
  static eng::Vector3 GetRandom(eng::Vector3 range);
  /// Integer in [range.x, range.y), upper end excluded; range.x when the range is empty (engine generator).
  static int GetRandomFromRange(eng::Vector2Int range);
  /// -1 when a draw in [0, 1] is at most 0.5, else +1 (engine generator).
  static int GetRandomSign();
  /// x, y, z each uniform in [-rangeValue, rangeValue], drawn in that order (engine generator).
  static eng::Vector3 GetRandomVector3(float rangeValue);
  /// A random offset on rangeValueAxisesCount randomly chosen axes (0 to 3); the other axes are 0.
  static eng::Vector3 GetRandomVector3(float rangeValue, int rangeValueAxisesCount);

  /// Integer in [0, count) from the engine generator; 0 for an empty collection.
  template <class C>
    requires Kestrin::Utils::detail::IndexedRange<C>
  static int GetRandomIndex(const C& collection) {
    return Kestrin::Utils::detail::EngineRandom().Range(0, CountOf(collection, "GetRandomIndex"));
  }
  /// A copy of the element at GetRandomIndex. Throws std::out_of_range for an empty collection.
  template <class C>
    requires Kestrin::Utils::detail::IndexedRange<C>
  static std::ranges::range_value_t<C> GetRandomElement(const C& collection) {
    RequireNotEmpty(collection, "GetRandomElement");
    return std::ranges::begin(collection)[GetRandomIndex(collection)];
  }
  /// Fisher-Yates in place on the shuffle generator (not the engine's).
  template <class C>
    requires Kestrin::Utils::detail::IndexedRange<C>
  static void Shuffle(C&& collection) {
    eng::Random& random = ShuffleRandom();
    auto first = std::ranges::begin(collection);
    for (int n = CountOf(collection, "Shuffle"); n >= 2; --n) {
      const int k = random.Range(0, n);
      std::ranges::iter_swap(first + k, first + (n - 1));
    }
  }
  /// Reseeds the shuffle generator, so tests and replays get the same shuffles.
  static void SetShuffleSeed(std::uint64_t seed);

  // ---- generic list and array functions -----------------------------------------------------

  /// A copy of the element at index clamped to [0, count - 1]. Throws std::out_of_range for an empty
  /// collection.
  template <class C>
    requires Kestrin::Utils::detail::IndexedRange<C>
  static std::ranges::range_value_t<C> GetElementWithClampedIndex(const C& collection, int index) {
    RequireNotEmpty(collection, "GetElementWithClampedIndex");
    const int last = CountOf(collection, "GetElementWithClampedIndex") - 1;
    return std::ranges::begin(collection)[index < 0 ? 0 : (index > last ? last : index)];
  }
  /// CalculateCircleIndex with the collection's count; throws std::invalid_argument when it is empty.
  template <class C>
    requires Kestrin::Utils::detail::IndexedRange<C>
  static int CalculateCircleIndex(const C& collection, int index) {
    return CalculateCircleIndex(index, CountOf(collection, "CalculateCircleIndex"));
  }
  /// A copy of the element at the circular index. Throws std::out_of_range for an empty collection.
  template <class C>
    requires Kestrin::Utils::detail::IndexedRange<C>
  static std::ranges::range_value_t<C> GetElementWithCircleIndex(const C& collection, int index) {
    RequireNotEmpty(collection, "GetElementWithCircleIndex");
    return std::ranges::begin(collection)[CalculateCircleIndex(collection, index)];
  }
  /// Inserts at position 0.
  template <class T, class U>
  static void AddFirst(std::vector<T>& list, U&& value) {
    list.insert(list.begin(), std::forward<U>(value));
  }
  /// Appends.
  template <class T, class U>
  static void AddLast(std::vector<T>& list, U&& value) {
    list.push_back(std::forward<U>(value));
  }
  /// Removes and returns the first element. Throws std::out_of_range for an empty list.
  template <class T>
  static T PopFirst(std::vector<T>& list) {
    RequireNotEmpty(list, "PopFirst");
    T value = std::move(list.front());
    list.erase(list.begin());
    return value;
  }
  /// Removes and returns the last element. Throws std::out_of_range for an empty list.
  template <class T>
  static T PopLast(std::vector<T>& list) {
    RequireNotEmpty(list, "PopLast");
    T value = std::move(list.back());
    list.pop_back();
    return value;
  }
  /// Removes the first element. Throws std::out_of_range for an empty list.
  template <class T>
  static void RemoveFirst(std::vector<T>& list) {
    RequireNotEmpty(list, "RemoveFirst");
    list.erase(list.begin());
  }
  /// Removes the last element and returns it. Throws std::out_of_range for an empty list.
  template <class T>
  static T RemoveLast(std::vector<T>& list) {
    return PopLast(list);
  }
  /// For each value of the collection, in order, removes its first occurrence from the list.
  /// The list may be passed as its own collection (it ends empty).
  template <class T, std::ranges::input_range R>
  static void RemoveRange(std::vector<T>& list, const R& collection) {
    if (static_cast<const void*>(&collection) == static_cast<const void*>(&list)) {
      list.clear();
      return;
    }
    for (const auto& value : collection) {
      auto it = std::find(list.begin(), list.end(), value);
      if (it != list.end()) list.erase(it);
    }
  }
  /// Appends the element unless the list already holds an equal one; true when it was added.
  template <class T, class U>
  static bool TryAdd(std::vector<T>& list, U&& element) {
    if (std::find(list.begin(), list.end(), element) != list.end()) return false;
    list.push_back(std::forward<U>(element));
    return true;
  }
  /// True when every element of compareList is in sourceList (true for an empty compareList).
  template <std::ranges::input_range S, std::ranges::input_range R>
  static bool ContainsAll(const S& sourceList, const R& compareList) {
    for (const auto& value : compareList)
      if (std::ranges::find(sourceList, value) == std::ranges::end(sourceList)) return false;
    return true;
  }
  /// The elements of compareList that sourceList lacks, in compareList order, duplicates kept.
  template <std::ranges::input_range S, std::ranges::input_range R>
  static auto GetNotPresentElements(const S& sourceList, const R& compareList) {
    std::vector<std::ranges::range_value_t<R>> missing;
    for (const auto& value : compareList)
      if (std::ranges::find(sourceList, value) == std::ranges::end(sourceList)) missing.push_back(value);
    return missing;
  }
  /// Removes, walking from the last element to the first, every element elementsToSave lacks.
  template <class T, std::ranges::input_range R>
  static void SaveOnlyElements(std::vector<T>& sourceList, const R& elementsToSave) {
    for (std::size_t i = sourceList.size(); i-- > 0;) {
      if (std::ranges::find(elementsToSave, sourceList[i]) == std::ranges::end(elementsToSave))
        sourceList.erase(sourceList.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  /// Exchanges two variables.
  template <class T>
  static void Swap(T& first, T& second) {
    using std::swap;
    swap(first, second);
  }
  /// Calls action(element) or, when it takes one, action(element, index) for each element in order.
  /// An empty std::function given as an indexed action calls nothing.
  template <std::ranges::input_range C, class F>
  static void ForEach(C&& source, F&& action) {
    using Elem = std::ranges::range_reference_t<C>;
    if constexpr (std::is_invocable_v<F&, Elem, int>) {
      if constexpr (Kestrin::Utils::detail::NullableCallable<F>) {
        if (!action) return;
      }
      int index = 0;
      for (auto&& element : source) action(element, index++);
    } else {
      for (auto&& element : source) action(element);
    }
  }
  /// ForEach on a collection that may be absent: a null source is treated as empty.
  template <std::ranges::input_range C, class F>
  static void ForEach(C* source, F&& action) {
    if (source) ForEach(*source, std::forward<F>(action));
  }
  /// One console line: "[" element "] " per element (an absent element gives "[] ").
  template <std::ranges::input_range C>
  static void Print(const C& list) {
    std::string line;
    for (const auto& element : list) line += "[" + Kestrin::Utils::detail::ElementText(element) + "] ";
    eng::Log::Info(line);
  }
  /// A square grid of n x n elements, n the whole part of the root of the element count: n console
  /// lines, line i the first n elements of row i, each followed by " ". Throws std::out_of_range when
  /// a row is missing or shorter than n.
  template <class T>
  static void Print(const std::vector<std::vector<T>>& grid) {
    std::size_t count = 0;
    for (const auto& row : grid) count += row.size();
    std::size_t n = 0;
    while ((n + 1) * (n + 1) <= count) ++n;
    for (std::size_t i = 0; i < n; ++i) {
      std::string line;
      for (std::size_t j = 0; j < n; ++j) line += Kestrin::Utils::detail::ElementText(grid.at(i).at(j)) + " ";
      eng::Log::Info(line);
    }
  }
  /// Each element's text followed by ", ", the last one included.
  template <std::ranges::input_range C>
  static std::string ToKestrinString(const C& collection) {
    std::string text;
    for (const auto& element : collection) text += Kestrin::Utils::detail::ElementText(element) + ", ";
    return text;
  }

  // ---- texts --------------------------------------------------------------------------------

  /// "(x; y)".
  static std::string ToKestrinString(eng::Vector2 v);
  /// "(x; y; z)".
  static std::string ToKestrinString(eng::Vector3 v);
  /// "(x, y)".
  static std::string ToKestrinString(eng::Vector2Int v);
  /// Each vector as "(x, y)", joined by ", " with nothing after the last; empty for an empty list.
  static std::string ToKestrinString(const std::vector<eng::Vector2Int>& list);
  /// When source has more than length - 3 characters, its first length - 3 followed by "..."; else
  /// source unchanged. So "abcdef" with 8 gives "abcde...". Characters are UTF-8 code points, so a cut
  /// never splits one. Throws std::invalid_argument when length is below 3.
  static std::string GetAbbreviation(std::string_view source, int length);
  /// source with the last occurrence of find (byte-wise comparison) replaced; unchanged when there is
  /// none or find is empty.
  static std::string ReplaceLastOccurrence(std::string_view source, std::string_view find, std::string_view replace);

  // ---- colours in HSV (all in 0..1; results have alpha 1) --------------------------------------

  /// Hue of the colour.
  static float GetHue01(eng::Color c);
  /// Saturation of the colour.
  static float GetSaturation1(eng::Color c);
  /// Value (brightness) of the colour.
  static float GetBrightness01(eng::Color c);
  /// The colour with its hue replaced; alpha becomes 1.
  static eng::Color UpdateHue01(eng::Color c, float hue);
  /// The colour with its saturation replaced; alpha becomes 1.
  static eng::Color UpdateSaturation01(eng::Color c, float saturation);
  /// The colour with its value replaced; alpha becomes 1.
  static eng::Color UpdateBrightness01(eng::Color c, float brightness);
  /// Hue plus value, clamped (not wrapped) to [0, 1]; alpha becomes 1.
  static eng::Color IncreaseHue01(eng::Color c, float value);
  /// Saturation plus value, clamped to [0, 1]; alpha becomes 1.
  static eng::Color IncreaseSaturation01(eng::Color c, float value);
  /// Value plus value, clamped to [0, 1]; alpha becomes 1.
  static eng::Color IncreaseBrightness01(eng::Color c, float value);

  // ---- transforms and components (null arguments throw std::invalid_argument) ---------------

  /// World rotation set to identity.
  static void ResetRotation(eng::Transform* t);
  /// Local rotation set to identity.
  static void ResetLocalRotation(eng::Transform* t);
  /// One world Euler angle in degrees, in [0, 360).
  static float GetRotationX(const eng::Transform* t);
  /// World y (yaw) angle in degrees, in [0, 360).
  static float GetRotationY(const eng::Transform* t);
  /// World z (roll) angle in degrees, in [0, 360).
  static float GetRotationZ(const eng::Transform* t);
  /// One local Euler angle in degrees, in [0, 360).
  static float GetLocalRotationX(const eng::Transform* t);
  /// Local y angle in degrees, in [0, 360).
  static float GetLocalRotationY(const eng::Transform* t);
  /// Local z angle in degrees, in [0, 360).
  static float GetLocalRotationZ(const eng::Transform* t);
  /// Sets one local Euler angle, keeping the other two as read.
  static void SetLocalRotationX(eng::Transform* t, float value);
  /// Sets the local y angle, keeping x and z as read.
  static void SetLocalRotationY(eng::Transform* t, float value);
  /// Sets the local z angle, keeping x and y as read.
  static void SetLocalRotationZ(eng::Transform* t, float value);
  /// Wraps each world Euler angle with GetWrappedAngle and clamps it to [-max, max].
  static void ConstraintRotation(eng::Transform* transform, float maxX, float maxY, float maxZ);
  /// The same on the local rotation.
  static void ConstraintLocalRotation(eng::Transform* transform, float maxX, float maxY, float maxZ);
  /// Wraps and clamps the local x angle only; the other two are kept as read.
  static void ConstraintLocalRotationX(eng::Transform* transform, float maxX);
  /// Wraps and clamps the local y angle only.
  static void ConstraintLocalRotationY(eng::Transform* transform, float maxY);
  /// Wraps and clamps the local z angle only.
  static void ConstraintLocalRotationZ(eng::Transform* transform, float maxZ);
  /// inverse(originRotation) * (worldPoint - originPosition).
  static eng::Vector3 WorldToLocal(eng::Vector3 worldPoint, eng::Vector3 originPosition, eng::Quaternion originRotation);
  /// originRotation * localPosition + originPosition.
  static eng::Vector3 LocalToWorld(eng::Vector3 localPosition, eng::Vector3 originPosition, eng::Quaternion originRotation);
  /// The origin's local-to-world point transformation, scale included.
  static eng::Vector3 LocalToWorld(eng::Vector3 localPosition, const eng::Transform* origin);
  /// Sets the size delta of the image's rectangle (its size beyond the anchors); an image without a
  /// rectangle throws std::invalid_argument too.
  static void SetSizeDelta(eng::Image* image, eng::Vector2 size);
  /// Sets the size delta's x, keeping its y.
  static void SetSizeDeltaX(eng::Image* image, float x);
  /// Sets the size delta's y, keeping its x.
  static void SetSizeDeltaY(eng::Image* image, float y);
  /// The direct children, in sibling order.
  static std::vector<eng::Transform*> GetChilds(const eng::Transform* t);
  /// Destroys every child object at the end of the frame, last child first.
  static void DestroyChildren(eng::GameObject* gameObject);
  /// Destroys every child object now, last child first.
  static void DestroyChildrenImmediate(eng::GameObject* gameObject);
  /// There is no editor at run time: always null.
  static eng::GameObject* InstantiateInEditor(eng::GameObject* gameObject, eng::GameObject* templateObject);
  /// Adds a component of the registered type to the component's object unless one of exactly that type
  /// is there; true when it added one. Throws std::invalid_argument for a type that is not a component.
  static bool TryAddComponent(eng::Component* component, const eng::TypeInfo& componentType);
  /// The same with the type's registered name; throws std::invalid_argument for an unknown name.
  static bool TryAddComponent(eng::Component* component, std::string_view componentType);
  /// The component of type T on the same object, else a newly added one.
  template <class T>
  static T* TryAddComponent(eng::Component* component) {
    eng::GameObject* owner = RequireObject(component, "TryAddComponent");
    if (T* existing = owner->GetComponent<T>()) return existing;
    return owner->AddComponent<T>();
  }
  /// Destroys (at the end of the frame) the first component of exactly that type on the same object;
  /// false when there is none. The object's Transform is never removed (logged error, false).
  static bool TryRemoveComponent(eng::Component* component, const eng::TypeInfo& componentType);
  /// The same with the type's registered name; throws std::invalid_argument for an unknown name.
  static bool TryRemoveComponent(eng::Component* component, std::string_view componentType);
  /// Every component of type T under the active scene's roots, inactive ones included: root by root,
  /// each in hierarchy order. Empty without an engine or an active scene.
  template <class T>
  static std::vector<T*> FindObjectsOfTypeIncludingDisabled() {
    std::vector<T*> found;
    eng::Engine* engine = eng::Engine::Current();
    eng::Scene* scene = engine ? engine->Scenes().GetActiveScene() : nullptr;
    if (!scene) return found;
    const std::vector<eng::GameObject*> roots = scene->GetRootGameObjects();
    for (eng::GameObject* root : roots) {
      std::vector<T*> under = root->GetComponentsInChildren<T>(true);
      found.insert(found.end(), under.begin(), under.end());
    }
    return found;
  }
  /// Linear and angular velocity set to zero.
  static void ResetVelocity(eng::Rigidbody* rb);
  /// The colliders touching the capsule collider's own shape, the collider itself included while it is in
  /// the world: the segment between its end sphere centres (centre -+ axis * (height / 2 - radius), in the
  /// collider's space, scale included) with its radius as written (unscaled). Triggers are not reported.
  /// A direction other than 0, 1 or 2 throws std::out_of_range.
  static std::vector<eng::Collider*> OverlapCapsule(const eng::CapsuleCollider* col);
  /// The same, only against the layers of `layerMask` (bit n: layer n).
  static std::vector<eng::Collider*> OverlapCapsule(const eng::CapsuleCollider* col, int layerMask);

 private:
  static eng::Random& ShuffleRandom();
  static eng::GameObject* RequireObject(const eng::Component* component, const char* function);

  template <class C>
  static int CountOf(const C& collection, const char* function) {
    const auto n = std::ranges::size(collection);
    if (n > static_cast<std::size_t>(std::numeric_limits<int>::max()))
      throw std::length_error(std::string("Extensions::") + function + ": collection too large");
    return static_cast<int>(n);
  }
  template <class C>
  static void RequireNotEmpty(const C& collection, const char* function) {
    if (std::ranges::empty(collection)) ThrowEmpty(function);
  }
  /// Out of line, so the optimiser sees the non-empty path after the check plainly.
  [[noreturn]] static void ThrowEmpty(const char* function);
};
