#pragma once
// Checks a content type declares beyond what its fields' own rules say (a list that must not be empty, two
// fields that must agree, a component a template must carry), run wherever content is loaded: at start-up,
// where a refusal stops the game naming the file and the field, and in content-check, which lists them all.
// A settings asset's checks run once every asset's fields are read, so they may look at other assets; a
// template's component checks run on its dormant copy (Template::Prototype), where no hook has run.
//
//   void RegisterGameTypes() {
//     eng::ContentValidation::AddAssetCheck<GameSettings>(&GameSettings::CheckContent);
//     eng::ContentValidation::AddComponentCheck<ILevel>(&ILevel::CheckContent);
//   }
//
// A component check runs for every component that is a T, derived types included. An asset check gets the
// asset to change, because some checks mend what the editor used to mend on every edit (a value clamped into
// its range): it runs before any game code reads the asset.
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/content_error.h"
#include "engine/assets/type_registry.h"

namespace eng {

class Asset;
class GameObject;
class Resources;
class Template;

/// What one check of one file is told and tells.
class ContentCheck {
 public:
  /// `index`: the resources being loaded, for checks that read other assets (null when there are none).
  ContentCheck(std::string file, const Resources* index) : file_(std::move(file)), index_(index) {}

  const std::string& File() const { return file_; }
  /// Where asset fields and other assets are looked up; Resources::Current() when null.
  const Resources* Index() const { return index_; }

  /// Refuses the file. `field` is the dotted path of the field at fault ("levels[2]"), empty when the fault
  /// is not one field's; a component check's paths are put after the component's place in the template.
  void Refuse(std::string_view field, std::string problem);
  const std::vector<ContentError>& Refusals() const { return refusals_; }

  /// The place that Refuse puts before a field's path; the runner sets it for each component.
  void SetFieldPrefix(std::string prefix) { prefix_ = std::move(prefix); }

 private:
  std::string file_;
  const Resources* index_;
  std::string prefix_;
  std::vector<ContentError> refusals_;
};

class ContentValidation {
 public:
  template <class T>
  using AssetCheck = void (*)(T& asset, ContentCheck& check);
  template <class T>
  using ComponentCheck = void (*)(const T& component, ContentCheck& check);

  /// Adds a check of every settings asset that is a T. Adding the same check again does nothing.
  template <class T>
  static void AddAssetCheck(AssetCheck<T> fn) {
    Add({reinterpret_cast<void (*)()>(fn), &IsA<T>, &Run<T, T&>, true});
  }
  /// Adds a check of every component that is a T in a template. Adding the same check again does nothing.
  template <class T>
  static void AddComponentCheck(ComponentCheck<T> fn) {
    Add({reinterpret_cast<void (*)()>(fn), &IsA<T>, &Run<T, const T&>, false});
  }

  /// Runs the checks of the asset's type on it.
  static void CheckAsset(Asset& asset, ContentCheck& check);
  /// Whether a component check applies to some component of the template, so its dormant copy is worth
  /// building.
  static bool HasComponentChecks(const Template& tpl);
  /// Runs the component checks on every component of the template's dormant copy, in hierarchy order.
  static void CheckTemplate(const Template& tpl, ContentCheck& check);

 private:
  struct Entry {
    void (*fn)();
    bool (*isA)(const TypeInfo& type);
    void (*run)(void (*fn)(), Object& object, ContentCheck& check);
    bool forAssets;
  };
  template <class T>
  static bool IsA(const TypeInfo& type) {
    return type.IsA<T>();
  }
  template <class T, class Arg>
  static void Run(void (*fn)(), Object& object, ContentCheck& check) {
    if (auto* target = dynamic_cast<T*>(&object))
      reinterpret_cast<void (*)(Arg, ContentCheck&)>(fn)(*target, check);
  }
  static void Add(Entry entry);
  static std::vector<Entry>& Entries();
};

}  // namespace eng
