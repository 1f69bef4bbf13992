/*
 * Turns preferred sizes into anchored positions for rows, columns and grids. UpdateLayout picks an
 * origin from `align`, and the group's Place walks the elements from there. Sizes are read again
 * on every call and nothing is cached, so elements need their final sizes before the layout runs.
 * A nested group only reports its total to the outer one and is moved as a single block; its own
 * UpdateLayout has to be called separately, and first if that changes its size.
 */
#include "framework/layout/layout_groups.h"

#include <stdexcept>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "framework/utils/extensions.h"

namespace Kestrin::UI {

std::vector<Core::Base*> IBaseLayoutGroup::allElements() const {
  std::vector<Core::Base*> out;
  out.reserve(elements.size());
  for (const auto& e : elements)
    if (e) out.push_back(e.Get());
  return out;
}

// Filters the result of allElements, so dead references are already gone when the game object is
// asked for its state.
std::vector<Core::Base*> IBaseLayoutGroup::activeElements() const {
  std::vector<Core::Base*> out;
  for (Core::Base* e : allElements())
    if (e->GetGameObject()->IsActiveSelf()) out.push_back(e);
  return out;
}

// Rebuilds the list from scratch: entries added by hand or taken from deeper levels are lost.
void IBaseLayoutGroup::FindChildrenElements() {
  elements.clear();
  for (eng::Transform* child : ::Extensions::GetChilds(GetTransform()))
    if (auto* b = child->GetGameObject()->GetComponent<Core::Base>()) elements.emplace_back(b);
}

// ---- horizontal ----

float BaseHorizontalLayoutGroup::GetTotalWidth() {
  // Spacing is added after every element and taken back once, so an empty row comes out at -spacing.
  float total = 0;
  for (Core::Base* e : activeElements()) total += e->GetPreferredWidth() + spacing;
  // Widths 100 and 50 with spacing 10 add up to 110 + 60 = 170, and taking one gap back gives 160.
  return total - spacing;
}

float BaseHorizontalLayoutGroup::GetPreferredWidth() { return GetTotalWidth(); }

// `origin` is the row's left edge and x the left edge of the next element; half the width is added
// because the anchored position is treated as the element's centre. Widths 100 and 50 with spacing
// 10 land at 50 and 135 from origin 0, and at -30 and 55 when centred (origin -80). `startOffset`
// shifts the row under every alignment.
void BaseHorizontalLayoutGroup::Place(float origin) {
  float x = startOffset + origin;
  for (Core::Base* e : activeElements()) {
    const float w = e->GetPreferredWidth();
    e->SetAnchoredPositionX(x + w / 2);
    x += w + spacing;
  }
}

void BaseHorizontalLayoutGroup::UpdateLayotAlignLeft() { Place(0); }
void BaseHorizontalLayoutGroup::UpdateLayotAlignCenter() { Place(-GetTotalWidth() / 2); }
// Starting a full width to the left puts the row's right edge at 0, before `startOffset`.
void BaseHorizontalLayoutGroup::UpdateLayotAlignRight() { Place(-GetTotalWidth()); }

void BaseHorizontalLayoutGroup::UpdateLayout() {
  switch (align) {
    case Align::Left: UpdateLayotAlignLeft(); break;
    case Align::Center: UpdateLayotAlignCenter(); break;
    case Align::Right: UpdateLayotAlignRight(); break;
    default: break;
  }
}

// ---- vertical ----

float BaseVerticalLayoutGroup::GetTotalHeight() {
  float total = 0;
  // Has to measure the same elements that Place walks, inactive ones included, or the centre and
  // bottom origins would no longer fit the column.
  for (Core::Base* e : allElements()) total += e->GetPreferredHeight() + spacing;
  return total - spacing;
}

float BaseVerticalLayoutGroup::GetPreferredHeight() { return GetTotalHeight(); }

// `origin` is the column's top edge and y falls as elements are added. Heights 40 and 20 with
// spacing 10 land at -20 and -60 from origin 0, and at 15 and -25 when centred (origin 35).
void BaseVerticalLayoutGroup::Place(float origin) {
  float y = origin;
  for (Core::Base* e : allElements()) {
    const float h = e->GetPreferredHeight();
    e->SetAnchoredPositionY(y - h / 2);
    y -= h + spacing;
  }
}

void BaseVerticalLayoutGroup::UpdateLayotAlignTop() { Place(0); }
void BaseVerticalLayoutGroup::UpdateLayotAlignCenter() { Place(GetTotalHeight() / 2); }
void BaseVerticalLayoutGroup::UpdateLayotAlignBottom() { Place(GetTotalHeight()); }

void BaseVerticalLayoutGroup::UpdateLayout() {
  switch (align) {
    case Align::Top: UpdateLayotAlignTop(); break;
    case Align::Center: UpdateLayotAlignCenter(); break;
    case Align::Bottom: UpdateLayotAlignBottom(); break;
    default: break;
  }
}

// ---- matrix ----

void BaseMatrixLayoutGroup::Check() const {
  // Guards the divisions by `columns` in GetRows and Place.
  if (columns < 1) throw std::domain_error("matrix layout needs at least one column");
  // The size methods and Place call front() on the list, which is undefined for an empty vector.
  if (allElements().empty()) throw std::out_of_range("matrix layout needs at least one element");
}

int BaseMatrixLayoutGroup::GetRows() {
  Check();
  const int n = static_cast<int>(allElements().size());
  // Adding columns - 1 rounds the integer division up: 7 elements in 3 columns give 9 / 3 = 3
  // rows, 6 give 8 / 3 = 2.
  return (n + columns - 1) / columns;
}

float BaseMatrixLayoutGroup::GetTotalWidth() {
  Check();
  const float cw = allElements().front()->GetPreferredWidth();
  return cw * static_cast<float>(columns) + spacing * static_cast<float>(columns - 1);
}

float BaseMatrixLayoutGroup::GetTotalHeight() {
  const int rows = GetRows();
  const float ch = allElements().front()->GetPreferredHeight();
  return ch * static_cast<float>(rows) + verticalSpacing * static_cast<float>(rows - 1);
}

float BaseMatrixLayoutGroup::GetPreferredWidth() { return GetTotalWidth(); }
float BaseMatrixLayoutGroup::GetPreferredHeight() { return GetTotalHeight(); }

void BaseMatrixLayoutGroup::Place(int horizontal) {
  // Everything that can throw is read before the first element moves.
  const float totalWidth = GetTotalWidth();
  const float totalHeight = GetTotalHeight();
  const std::vector<Core::Base*> all = allElements();
  const float cw = all.front()->GetPreferredWidth();
  const float ch = all.front()->GetPreferredHeight();
  // The grid's left edge, so that its left edge, middle or right edge falls on x 0.
  const float originX = horizontal == 0 ? 0.0f : horizontal == 1 ? -totalWidth / 2 : -totalWidth;
  const float originY = totalHeight / 2;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Index 5 with 3 columns is row 1, column 2.
    const int row = static_cast<int>(i) / columns;
    const int column = static_cast<int>(i) - row * columns;
    Core::Base* e = all[i];
    // The cell step comes from the first element but the half size from the element itself, so a
    // smaller element sits in the top left corner of its cell and a larger one spills over to the
    // right and down.
    e->SetAnchoredPosition({originX + (spacing + cw) * static_cast<float>(column) + e->GetPreferredWidth() / 2,
                            originY - (verticalSpacing + ch) * static_cast<float>(row) - e->GetPreferredHeight() / 2});
  }
}

void BaseMatrixLayoutGroup::UpdateLayotAlignLeft() { Place(0); }
void BaseMatrixLayoutGroup::UpdateLayotAlignCenter() { Place(1); }
void BaseMatrixLayoutGroup::UpdateLayotAlignRight() { Place(2); }

void BaseMatrixLayoutGroup::UpdateLayout() {
  switch (align) {
    case Align::Left: UpdateLayotAlignLeft(); break;
    case Align::Center: UpdateLayotAlignCenter(); break;
    case Align::Right: UpdateLayotAlignRight(); break;
    default: break;
  }
}

// The shared fields are described once here, and each group pulls them in through Inherit.
void IBaseLayoutGroup::DescribeFields(eng::Fields<IBaseLayoutGroup>& f) {
  f("startOffset", &IBaseLayoutGroup::startOffset)("spacing", &IBaseLayoutGroup::spacing)(
      "align", &IBaseLayoutGroup::align)("elements", &IBaseLayoutGroup::elements);
}

void BaseHorizontalLayoutGroup::DescribeFields(eng::Fields<BaseHorizontalLayoutGroup>& f) {
  f.Inherit<IBaseLayoutGroup>();
}

void BaseVerticalLayoutGroup::DescribeFields(eng::Fields<BaseVerticalLayoutGroup>& f) { f.Inherit<IBaseLayoutGroup>(); }

void BaseMatrixLayoutGroup::DescribeFields(eng::Fields<BaseMatrixLayoutGroup>& f) {
  f.Inherit<IBaseLayoutGroup>();
  f("columns", &BaseMatrixLayoutGroup::columns)("verticalSpacing", &BaseMatrixLayoutGroup::verticalSpacing);
}

}  // namespace Kestrin::UI
