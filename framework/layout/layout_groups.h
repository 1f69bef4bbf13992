#pragma once
// Rows, columns and grids of UI elements placed by their preferred sizes. Nothing is laid out by itself:
// game code calls UpdateLayout after it changed something inside the group. Each group reports its own
// total as its preferred size, so groups nest inside each other.
#include <vector>

#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "framework/core/base.h"

namespace Kestrin::UI {

class IBaseLayoutGroup : public Core::Base {
 public:
  /// Where the elements sit relative to the group's origin. Each group honours only the members of its
  /// own direction (plus Center); with any other member UpdateLayout does nothing.
  enum class Align { Left = 0, Center = 1, Right = 2, Top = 3, Bottom = 4 };

  /// Extra offset added to every x position; only the horizontal group reads it.
  float startOffset = 0;
  /// Gap between neighbouring elements (between columns in the matrix).
  float spacing = 0;
  Align align = Align::Left;
  /// The laid-out elements, in order; saved with the scene (see FindChildrenElements).
  std::vector<eng::Ref<Core::Base>> elements;

  /// A new list of the elements whose own objects are active (self, not hierarchy), in order.
  std::vector<Core::Base*> activeElements() const;
  /// Editor-time step: `elements` = the first Base of every direct child that has one, in sibling order.
  void FindChildrenElements();
  /// Places the elements by `align`; sizes come from each element's GetPreferredWidth/Height.
  virtual void UpdateLayout() = 0;

  static void DescribeFields(eng::Fields<IBaseLayoutGroup>& f);

 protected:
  /// Every element, inactive ones included; dead references are skipped.
  std::vector<Core::Base*> allElements() const;
};

/// A row of the active elements, left to right; inactive ones close their gap.
class BaseHorizontalLayoutGroup : public IBaseLayoutGroup {
 public:
  ENG_COMPONENT(BaseHorizontalLayoutGroup)

  /// Left, Center and Right; anything else does nothing.
  void UpdateLayout() override;
  /// These ignore `align`. Only x positions change.
  void UpdateLayotAlignLeft();
  void UpdateLayotAlignCenter();
  void UpdateLayotAlignRight();
  /// Sum of active widths plus spacing between them; with no active element this is -spacing.
  float GetTotalWidth();
  /// Same as GetTotalWidth, so the row nests in other groups.
  float GetPreferredWidth() override;

  static void DescribeFields(eng::Fields<BaseHorizontalLayoutGroup>& f);

 private:
  void Place(float origin);
};

/// A column of every element, growing downwards; inactive ones keep their place.
class BaseVerticalLayoutGroup : public IBaseLayoutGroup {
 public:
  ENG_COMPONENT(BaseVerticalLayoutGroup)

  /// Top, Center and Bottom; anything else does nothing.
  void UpdateLayout() override;
  /// These ignore `align`. Only y positions change.
  void UpdateLayotAlignTop();
  void UpdateLayotAlignCenter();
  void UpdateLayotAlignBottom();
  /// Sum of all heights plus spacing between them; with no element this is -spacing.
  float GetTotalHeight();
  /// Same as GetTotalHeight, so the column nests in other groups.
  float GetPreferredHeight() override;

  static void DescribeFields(eng::Fields<BaseVerticalLayoutGroup>& f);

 private:
  void Place(float origin);
};

/// A grid filled row by row with cells the size of the first element. Needs `columns` >= 1 and at least
/// one element: otherwise sizes and layouts throw std::logic_error and change nothing.
class BaseMatrixLayoutGroup : public IBaseLayoutGroup {
 public:
  ENG_COMPONENT(BaseMatrixLayoutGroup)

  int columns = 1;
  /// Gap between rows.
  float verticalSpacing = 0;

  /// Left, Center and Right; anything else does nothing. The grid is always centred vertically.
  void UpdateLayout() override;
  /// These ignore `align`.
  void UpdateLayotAlignLeft();
  void UpdateLayotAlignCenter();
  void UpdateLayotAlignRight();
  /// Counts every column, even when fewer elements than columns exist.
  float GetTotalWidth();
  float GetTotalHeight();
  /// n / columns, rounded up.
  int GetRows();
  float GetPreferredWidth() override;
  float GetPreferredHeight() override;

  static void DescribeFields(eng::Fields<BaseMatrixLayoutGroup>& f);

 private:
  void Place(int horizontal);  // 0 left, 1 centre, 2 right
  void Check() const;
};

}  // namespace Kestrin::UI
