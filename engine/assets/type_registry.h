#pragma once
// Types content files name by "$type": components, settings assets and plain records, each with its factory
// and field list.
//
// Registration is explicit and per folder: each area has one small registration function listing its types,
// and each layer has one entry point that calls its areas' functions. Static registration objects would be
// dropped by the linker from a static library whose translation unit nothing else references, so we do not
// use them. The engine's entry point, eng::RegisterEngineTypes, runs by itself the first time the registry
// is used; the physics library's (eng::RegisterPhysicsTypes) and later layers' (Kestrin::RegisterFrameworkTypes,
// Tools::RegisterToolsTypes...) are called by the program or host that links them, before content is read.
// A registration file includes this header and its area's types, whose field lists are written in their own
// .cpp files, so it stays small and quick to compile.
//
//   // game/flow/flow_types.cpp
//   void RegisterFlowTypes() {
//     ENG_REGISTER_COMPONENT(Spinner);     // its name is the one in ENG_COMPONENT(Spinner)
//     ENG_REGISTER_ASSET(GameSettings);
//     ENG_REGISTER_RECORD(RewardInfo);
//   }
//
// A component type's operations for content (DescribeOperations, operation_list.h) are taken with it.
// Registering the same type under the same name again does nothing.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/field_list.h"
#include "engine/assets/operation_list.h"
#include "engine/core/component.h"

namespace eng {

enum class TypeKind { Component, Asset, Record };

const char* TypeKindName(TypeKind kind);
/// "a component type", "an asset type", "a record type", for messages.
const char* TypeKindPhrase(TypeKind kind);

/// One registered type.
class TypeInfo {
 public:
  const std::string& Name() const { return name_; }
  TypeKind Kind() const { return kind_; }
  std::type_index CppType() const { return cppType_; }
  const FieldList& Fields() const { return *fields_; }
  /// What content may call on a component of the type (DescribeOperations); empty for other kinds.
  const OperationList& Operations() const { return *operations_; }

  /// A new default instance of a component or asset type; null for records.
  std::unique_ptr<Object> Create() const { return create_ ? create_() : nullptr; }
  /// A new default record, owned through the returned pointer; null for components and assets.
  std::shared_ptr<void> CreateRecord() const { return createRecord_ ? createRecord_() : nullptr; }
  /// What Fields() operates on inside an instance of this type (null if `object` is not one).
  void* FieldTarget(Object* object) const { return target_(object); }
  const void* FieldTarget(const Object* object) const { return target_(const_cast<Object*>(object)); }

  /// Whether the type is Base or derives from it publicly. Needs no instance: a thrown T* is caught by a
  /// handler for any public unambiguous base pointer.
  template <class Base>
  bool IsA() const {
    try {
      throw_();
    } catch (Base*) {
      return true;
    } catch (...) {
    }
    return false;
  }

 private:
  friend class TypeRegistry;
  TypeInfo(std::string name, TypeKind kind, std::type_index cppType) : name_(std::move(name)), kind_(kind), cppType_(cppType) {}

  std::string name_;
  TypeKind kind_;
  std::type_index cppType_;
  const FieldList* fields_ = nullptr;
  const OperationList* operations_ = nullptr;
  std::unique_ptr<Object> (*create_)() = nullptr;
  std::shared_ptr<void> (*createRecord_)() = nullptr;
  void* (*target_)(Object*) = nullptr;
  void (*throw_)() = nullptr;
};

class TypeRegistry {
 public:
  /// Registers a default-constructible component type under the name of its ENG_COMPONENT line. Throws
  /// std::logic_error when the name or the type is already registered otherwise.
  template <class T>
  static const TypeInfo& RegisterComponent() {
    static_assert(std::is_base_of_v<Component, T>, "a component type derives from eng::Component");
    static_assert(ComponentTraits<T>::kDeclared, "the component class needs its own ENG_COMPONENT line");
    static_assert(std::is_default_constructible_v<T>, "a component type needs a default constructor");
    auto info = Make<T>(ComponentTraits<T>::Name(), TypeKind::Component);
    info->create_ = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
    info->target_ = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    return Add(std::move(info));
  }

  /// Registers a default-constructible asset type (settings files name it in "$type").
  template <class T>
  static const TypeInfo& RegisterAsset(std::string_view name) {
    static_assert(std::is_base_of_v<Asset, T> && std::is_default_constructible_v<T>,
                  "an asset type needs a default constructor");
    auto info = Make<T>(name, TypeKind::Asset);
    info->create_ = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
    info->target_ = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    return Add(std::move(info));
  }

  /// Registers a plain record type (a value with fields, not an object).
  template <class T>
  static const TypeInfo& RegisterRecord(std::string_view name) {
    static_assert(!std::is_base_of_v<Object, T>, "objects register as components or assets");
    static_assert(HasFields<T>, "a record type needs DescribeFields");
    auto info = Make<T>(name, TypeKind::Record);
    info->createRecord_ = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    info->target_ = [](Object*) -> void* { return nullptr; };
    return Add(std::move(info));
  }

  /// By registered name; null when unknown.
  static const TypeInfo* Find(std::string_view name);
  /// By C++ type (the exact type, not a base); null when unregistered.
  static const TypeInfo* Find(std::type_index type);
  template <class T>
  static const TypeInfo* Find() {
    return Find(std::type_index(typeid(T)));
  }
  /// The registered type of a live object (its exact type), or null.
  static const TypeInfo* Of(const Object& object) { return Find(std::type_index(typeid(object))); }
  /// Every registered type, by name.
  static std::vector<const TypeInfo*> All();

  /// New instance of the named component or asset type when it is a T; null otherwise.
  template <class T>
  static std::unique_ptr<T> Create(std::string_view name) {
    const TypeInfo* info = Find(name);
    if (!info || !info->IsA<T>()) return nullptr;
    std::unique_ptr<Object> o = info->Create();
    return std::unique_ptr<T>(dynamic_cast<T*>(o.release()));
  }

 private:
  template <class T>
  static std::unique_ptr<TypeInfo> Make(std::string_view name, TypeKind kind) {
    static_assert(!InheritsFieldsOnly<T>,
                  "the type only inherits DescribeFields from its base; declare its own and start it with "
                  "f.Inherit<Base>()");
    std::unique_ptr<TypeInfo> info(new TypeInfo(std::string(name), kind, std::type_index(typeid(T))));
    if constexpr (HasFields<T>) {
      info->fields_ = &FieldsOf<T>();
    } else {
      info->fields_ = &NoFields();
    }
    static_assert(!InheritsOperationsOnly<T>,
                  "the type only inherits DescribeOperations from its base; declare its own and start it with "
                  "o.Inherit<Base>()");
    if constexpr (HasOperations<T>) {
      info->operations_ = &OperationsOf<T>();
    } else {
      info->operations_ = &NoOperations();
    }
    info->throw_ = [] { throw static_cast<T*>(nullptr); };
    return info;
  }
  static const FieldList& NoFields();
  static const OperationList& NoOperations();
  static const TypeInfo& Add(std::unique_ptr<TypeInfo> info);
};

/// Registers the engine's own types: its core, render, UI, audio, animation and camera rig areas. Runs by
/// itself the first time the registry is used; calling it again does nothing.
void RegisterEngineTypes();

// The engine's areas, each in its folder's <area>_types.cpp. They are declared here, with the registry, so that
// the folders include downwards only. Each may be called on its own; calling again does nothing.
/// ParticleSystem, Camera, SkyGradient, MeshFilter, MeshRenderer, SpriteRenderer; the assets Material,
/// Texture2D and Sprite.
void RegisterRenderTypes();
/// RectTransform, Canvas, CanvasGroup, EventSystem, Image, Text, RichText, LayoutElement, ScrollView and
/// InputField.
void RegisterUiTypes();
/// AudioSource.
void RegisterAudioTypes();
/// Animator; the assets AnimatorController and AnimationClip.
void RegisterAnimationTypes();
/// VirtualCamera and CameraBrain.
void RegisterCameraRigTypes();

/// "Spinner" from "game::Spinner".
std::string_view UnqualifiedTypeName(std::string_view qualified);

}  // namespace eng

/// Inside a registration function. A component registers under the name of its ENG_COMPONENT line; an asset
/// or a record under its class name without namespaces.
#define ENG_REGISTER_COMPONENT(Type) ::eng::TypeRegistry::RegisterComponent<Type>()
#define ENG_REGISTER_ASSET(Type) ::eng::TypeRegistry::RegisterAsset<Type>(::eng::UnqualifiedTypeName(#Type))
#define ENG_REGISTER_RECORD(Type) ::eng::TypeRegistry::RegisterRecord<Type>(::eng::UnqualifiedTypeName(#Type))
