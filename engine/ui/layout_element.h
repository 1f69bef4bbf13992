#pragma once
// What a UI element tells a layout about its size. Images and texts report their content; a LayoutElement
// states sizes by hand. -1 means "not set": a layout then asks the next source.
#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/component.h"

namespace eng {

/// Implemented by components that report sizes to layouts (Image, Text, LayoutElement); find one with
/// GetComponent<ILayoutElement>().
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float GetMinWidth() const = 0;
  virtual float GetPreferredWidth() const = 0;
  virtual float GetFlexibleWidth() const = 0;
  virtual float GetMinHeight() const = 0;
  virtual float GetPreferredHeight() const = 0;
  virtual float GetFlexibleHeight() const = 0;
  /// Among several sources on one object the highest priority wins; content reports 0, LayoutElement 1.
  virtual int GetLayoutPriority() const = 0;
};

/// Sizes set by hand; every field starts unset (-1), so an element only overrides what it states.
class LayoutElement : public Component, public ILayoutElement {
 public:
  ENG_COMPONENT(LayoutElement)

  /// Layouts skip this object entirely.
  bool ignoreLayout = false;
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
  int layoutPriority = 1;

  float GetMinWidth() const override { return minWidth; }
  float GetPreferredWidth() const override { return preferredWidth; }
  float GetFlexibleWidth() const override { return flexibleWidth; }
  float GetMinHeight() const override { return minHeight; }
  float GetPreferredHeight() const override { return preferredHeight; }
  float GetFlexibleHeight() const override { return flexibleHeight; }
  int GetLayoutPriority() const override { return layoutPriority; }

  static void DescribeFields(Fields<LayoutElement>& f);
};

}  // namespace eng
