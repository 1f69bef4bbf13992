// Placement of rows, columns and grids by the elements' preferred sizes, and groups nested in groups.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/base.h"
#include "framework/layout/layout_groups.h"
#include "framework/testing/framework_host.h"

namespace {

using Kestrin::Core::Base;
using Kestrin::UI::BaseHorizontalLayoutGroup;
using Kestrin::UI::BaseMatrixLayoutGroup;
using Kestrin::UI::BaseVerticalLayoutGroup;
using Kestrin::UI::IBaseLayoutGroup;
using Align = IBaseLayoutGroup::Align;

// Checks the positions and total sizes that rows, columns and grids compute, by comparing small
// groups of plain rects with hand-worked numbers. The fixture boots a framework host for each
// test, MakeGroup puts a group on its own UI object, and Add hangs a sized rect under it and
// appends it to the group's elements. A test then calls UpdateLayout, or one of the explicit
// alignment operations, and reads the anchored positions back. Elements start at (7, 9) unless
// told otherwise, so a coordinate the layout does not write still shows that value.
struct Element : Base {
  ENG_COMPONENT(Element)
};

class LayoutGroupsTest : public ::testing::Test {
 protected:
  // The options are filled in by a lambda because the host takes them at construction. As a
  // fixture member it is built before the test body runs and outlives every pointer the body holds
  // on its stack.
  Kestrin::FrameworkHost host{[] {
    Kestrin::FrameworkHost::Options o;
    o.bootFramework = true;
    return o;
  }()};

  // A plain rect reports its size delta as its preferred size.
  Element* Add(IBaseLayoutGroup* group, eng::Vector2 size, eng::Vector2 position = {7, 9}) {
    eng::GameObject* g = eng::CreateUiObject("element", group->GetTransform());
    eng::GetRectTransform(g)->SetSizeDelta(size);
    eng::GetRectTransform(g)->SetAnchoredPosition(position);
    auto* e = g->AddComponent<Element>();
    // The group works from this list, not from the transform children, so the order of Add calls
    // is the order of placement. Parenting alone would leave the element out until
    // FindChildrenElements runs.
    group->elements.emplace_back(e);
    return e;
  }

  // Sets only what all three group kinds share. Columns, vertical spacing and start offset keep
  // their defaults, so a test that depends on one of them sets it before the layout call.
  template <class Group>
  Group* MakeGroup(float spacing, Align align) {
    auto* group = eng::CreateUiObject("group")->AddComponent<Group>();
    group->spacing = spacing;
    group->align = align;
    return group;
  }
};

TEST_F(LayoutGroupsTest, HorizontalPlacesActiveElementsByAlignmentAndStartOffset) {
  struct Case {
    Align align;
    float startOffset;
    float x0, x1;
  };
  // Widths 100 and 50 with a gap of 10 make 160. The row's left edge is at 0 for Left, -80 for
  // Center and -160 for Right, and each x is an element's centre: for Center, -80 + 50 = -30 and
  // -80 + 110 + 25 = 55. The start offset is then added with its sign in all alignments, so -5
  // moves the Right pair to -115 and -30.
  const Case cases[] = {
      {Align::Left, 0, 50, 135},    {Align::Center, 0, -30, 55},  {Align::Right, 0, -110, -25},
      {Align::Left, 5, 55, 140},    {Align::Center, 5, -25, 60},  {Align::Right, -5, -115, -30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    SCOPED_TRACE(c.startOffset);
    auto* row = MakeGroup<BaseHorizontalLayoutGroup>(10, c.align);
    row->startOffset = c.startOffset;
    Element* a = Add(row, {100, 40});
    Element* b = Add(row, {50, 20});
    // The start offset is no part of the reported width, which stays 160 in all six cases.
    EXPECT_FLOAT_EQ(row->GetTotalWidth(), 160);
    EXPECT_FLOAT_EQ(row->GetPreferredWidth(), 160);
    row->UpdateLayout();
    // A row writes x only; y keeps the 9 given by Add.
    EXPECT_EQ(a->GetAnchoredPosition(), (eng::Vector2{c.x0, 9}));
    EXPECT_EQ(b->GetAnchoredPosition(), (eng::Vector2{c.x1, 9}));
  }
}

TEST_F(LayoutGroupsTest, VerticalPlacesEveryElementDownwardsByAlignment) {
  struct Case {
    Align align;
    float y0, y1;
  };
  // Heights 40 and 20 with a gap of 10 make 70, and y falls from the column's top edge, at 0 for
  // Top, 35 for Center and 70 for Bottom. For Center the first centre is 35 - 20 = 15 and the
  // second 35 - 50 - 10 = -25.
  for (const Case& c : {Case{Align::Top, -20, -60}, Case{Align::Center, 15, -25}, Case{Align::Bottom, 50, 10}}) {
    SCOPED_TRACE(static_cast<int>(c.align));
    auto* column = MakeGroup<BaseVerticalLayoutGroup>(10, c.align);
    column->startOffset = 100;  // not read by a column
    Element* a = Add(column, {30, 40});
    Element* b = Add(column, {60, 20});
    EXPECT_FLOAT_EQ(column->GetTotalHeight(), 70);
    EXPECT_FLOAT_EQ(column->GetPreferredHeight(), 70);
    column->UpdateLayout();
    EXPECT_EQ(a->GetAnchoredPosition(), (eng::Vector2{7, c.y0}));
    EXPECT_EQ(b->GetAnchoredPosition(), (eng::Vector2{7, c.y1}));
  }
}

// UpdateLayout chooses an operation from align and does nothing when the value belongs to the
// other axis. The explicit operations never consult align, and each works out an absolute
// position, so they can be called one after another without adding up.
TEST_F(LayoutGroupsTest, AlignmentOfTheOtherDirectionDoesNothingButExplicitOperationsIgnoreIt) {
  for (Align wrong : {Align::Top, Align::Bottom}) {
    auto* row = MakeGroup<BaseHorizontalLayoutGroup>(10, wrong);
    Element* e = Add(row, {100, 40});
    row->UpdateLayout();
    EXPECT_EQ(e->GetAnchoredPosition(), (eng::Vector2{7, 9}));
    row->UpdateLayotAlignCenter();
    // A single element has no gap to count, so the total is its own 100: centred it sits at 0,
    // from the left edge at 50, and against the right edge at -50.
    EXPECT_EQ(e->GetAnchoredPosition(), (eng::Vector2{0, 9}));
    row->UpdateLayotAlignLeft();
    EXPECT_EQ(e->GetAnchoredPosition(), (eng::Vector2{50, 9}));
    row->UpdateLayotAlignRight();
    EXPECT_EQ(e->GetAnchoredPosition(), (eng::Vector2{-50, 9}));

    auto* matrix = MakeGroup<BaseMatrixLayoutGroup>(10, wrong);
    Element* m = Add(matrix, {100, 40});
    matrix->UpdateLayout();
    EXPECT_EQ(m->GetAnchoredPosition(), (eng::Vector2{7, 9}));
    matrix->UpdateLayotAlignLeft();
    // Unlike a row, a matrix writes both axes. With one row of height 40 the top edge is at 20, so
    // the centre lands on y = 0 and the 9 is lost.
    EXPECT_EQ(m->GetAnchoredPosition(), (eng::Vector2{50, 0}));
  }
  for (Align wrong : {Align::Left, Align::Right}) {
    auto* column = MakeGroup<BaseVerticalLayoutGroup>(10, wrong);
    Element* e = Add(column, {100, 40});
    column->UpdateLayout();
    EXPECT_EQ(e->GetAnchoredPosition(), (eng::Vector2{7, 9}));
    column->UpdateLayotAlignTop();
    EXPECT_EQ(e->GetAnchoredPosition(), (eng::Vector2{7, -20}));
    column->UpdateLayotAlignCenter();
    EXPECT_EQ(e->GetAnchoredPosition(), (eng::Vector2{7, 0}));
    column->UpdateLayotAlignBottom();
    EXPECT_EQ(e->GetAnchoredPosition(), (eng::Vector2{7, 20}));
  }
}

// The two directions treat inactive elements differently, and both behaviours are pinned here so
// that a shared helper cannot quietly unify them.
TEST_F(LayoutGroupsTest, InactiveElementsCloseTheGapInARowButKeepTheirPlaceInAColumn) {
  auto* row = MakeGroup<BaseHorizontalLayoutGroup>(10, Align::Left);
  Element* a = Add(row, {100, 10});
  Element* hidden = Add(row, {50, 10});
  Element* c = Add(row, {30, 10});
  hidden->GetGameObject()->SetActive(false);
  EXPECT_EQ(row->activeElements(), (std::vector<Base*>{a, c}));
  // The hidden 50 and its gap are both dropped: 100 + 10 + 30 = 140. The third element then
  // follows the first directly, at 110 + 15 = 125.
  EXPECT_FLOAT_EQ(row->GetTotalWidth(), 140);
  row->UpdateLayout();
  EXPECT_FLOAT_EQ(a->GetAnchoredPositionX(), 50);
  EXPECT_FLOAT_EQ(c->GetAnchoredPositionX(), 125);
  EXPECT_FLOAT_EQ(hidden->GetAnchoredPositionX(), 7);

  auto* column = MakeGroup<BaseVerticalLayoutGroup>(10, Align::Top);
  Element* top = Add(column, {10, 40});
  Element* asleep = Add(column, {10, 20});
  Element* bottom = Add(column, {10, 10});
  asleep->GetGameObject()->SetActive(false);
  // The sleeping element still counts with its gap: 40 + 20 + 10 plus two gaps of 10 is 90. It is
  // also moved, to -(50 + 10) = -60, and the last one lands at -(80 + 5) = -85.
  EXPECT_FLOAT_EQ(column->GetTotalHeight(), 90);
  column->UpdateLayout();
  EXPECT_FLOAT_EQ(top->GetAnchoredPositionY(), -20);
  EXPECT_FLOAT_EQ(asleep->GetAnchoredPositionY(), -60);
  EXPECT_FLOAT_EQ(bottom->GetAnchoredPositionY(), -85);
}

TEST_F(LayoutGroupsTest, EmptyRowReportsMinusSpacingAndMovesNothing) {
  for (Align align : {Align::Left, Align::Center, Align::Right}) {
    auto* row = MakeGroup<BaseHorizontalLayoutGroup>(10, align);
    // The total is the sum of sizes plus (count - 1) gaps, so a count of zero leaves one negative
    // gap. Callers that nest or size by this value must expect a negative width.
    EXPECT_FLOAT_EQ(row->GetTotalWidth(), -10);
    Element* hidden = Add(row, {100, 40});
    hidden->GetGameObject()->SetActive(false);
    // A row whose elements are all inactive gives the same result as one with no elements.
    EXPECT_FLOAT_EQ(row->GetTotalWidth(), -10);
    EXPECT_FLOAT_EQ(row->GetPreferredWidth(), -10);
    row->UpdateLayout();
    EXPECT_EQ(hidden->GetAnchoredPosition(), (eng::Vector2{7, 9}));
  }
  auto* column = MakeGroup<BaseVerticalLayoutGroup>(6, Align::Top);
  EXPECT_FLOAT_EQ(column->GetTotalHeight(), -6);
}

TEST_F(LayoutGroupsTest, MatrixFillsRowsFromTheTopWithCellsOfTheFirstElement) {
  // Five elements in two columns: three rows; cells 30x20, the fourth element is smaller and centred in its cell.
  struct Case {
    Align align;
    float originX;
  };
  // Two 30-wide columns with a gap of 4 span 64, so the left edge is at 0, -32 or -64. Alignment
  // shifts x only; the rows stay centred vertically in all three cases.
  for (const Case& c : {Case{Align::Left, 0}, Case{Align::Center, -32}, Case{Align::Right, -64}}) {
    SCOPED_TRACE(static_cast<int>(c.align));
    auto* matrix = MakeGroup<BaseMatrixLayoutGroup>(4, c.align);
    matrix->columns = 2;
    matrix->verticalSpacing = 6;
    std::vector<Element*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Add(matrix, i == 3 ? eng::Vector2{10, 10} : eng::Vector2{30, 20}));
    cells[4]->GetGameObject()->SetActive(false);  // still counted and placed
    // Rows round up: five elements in two columns need three, the last one half filled. The height
    // is 3 * 20 + 2 * 6 = 72.
    EXPECT_EQ(matrix->GetRows(), 3);
    EXPECT_FLOAT_EQ(matrix->GetTotalWidth(), 64);
    EXPECT_FLOAT_EQ(matrix->GetTotalHeight(), 72);
    EXPECT_FLOAT_EQ(matrix->GetPreferredWidth(), 64);
    EXPECT_FLOAT_EQ(matrix->GetPreferredHeight(), 72);
    matrix->UpdateLayout();
    // The top edge is at 36 and rows step by 20 + 6, giving centres 26, 0 and -26; columns step by
    // 30 + 4, giving 15 and 49. The 10 x 10 element's cell begins at x = 34 with its top at y =
    // 10, and its centre is half its own size in from there: (39, 5).
    const eng::Vector2 expected[] = {{15, 26}, {49, 26}, {15, 0}, {39, 5}, {15, -26}};
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(cells[i]->GetAnchoredPosition(), (eng::Vector2{c.originX + expected[i].x, expected[i].y}));
    }
    // The first row's centre line sits half a cell below the top edge.
    EXPECT_FLOAT_EQ(cells[0]->GetAnchoredPositionY(), matrix->GetTotalHeight() / 2 - 10);
  }
}

TEST_F(LayoutGroupsTest, MatrixWidthCountsEveryColumnEvenWhenFewerElements) {
  auto* matrix = MakeGroup<BaseMatrixLayoutGroup>(4, Align::Center);
  matrix->columns = 3;
  Element* only = Add(matrix, {30, 20});
  EXPECT_EQ(matrix->GetRows(), 1);
  // Three columns of 30 and two gaps of 4 make 98 although only one cell is filled. The element
  // therefore takes the first column, at -49 + 15 = -34, rather than the middle.
  EXPECT_FLOAT_EQ(matrix->GetTotalWidth(), 98);
  EXPECT_FLOAT_EQ(matrix->GetTotalHeight(), 20);
  matrix->UpdateLayout();
  EXPECT_EQ(only->GetAnchoredPosition(), (eng::Vector2{-34, 0}));
}

// Cell size comes from the first element and the row count from dividing by columns, so neither
// has a value when its source is missing. The exception has to come before any element is moved,
// which the last check confirms.
TEST_F(LayoutGroupsTest, MatrixWithoutColumnsOrElementsThrowsAndMovesNothing) {
  auto* empty = MakeGroup<BaseMatrixLayoutGroup>(4, Align::Center);
  EXPECT_THROW(empty->GetTotalWidth(), std::logic_error);
  EXPECT_THROW(empty->GetPreferredHeight(), std::logic_error);
  EXPECT_THROW(empty->UpdateLayout(), std::logic_error);

  auto* noColumns = MakeGroup<BaseMatrixLayoutGroup>(4, Align::Left);
  noColumns->columns = 0;
  Element* e = Add(noColumns, {30, 20});
  EXPECT_THROW(noColumns->GetRows(), std::logic_error);
  EXPECT_THROW(noColumns->UpdateLayout(), std::logic_error);
  EXPECT_EQ(e->GetAnchoredPosition(), (eng::Vector2{7, 9}));
}

TEST_F(LayoutGroupsTest, GroupsNestThroughTheirPreferredSizes) {
  auto* outer = MakeGroup<BaseHorizontalLayoutGroup>(10, Align::Center);
  auto* inner = eng::CreateUiObject("inner", outer->GetTransform())->AddComponent<BaseHorizontalLayoutGroup>();
  inner->spacing = 5;
  Add(inner, {20, 10});
  Add(inner, {30, 10});
  eng::GetRectTransform(inner->GetGameObject())->SetAnchoredPosition({7, 9});
  // A group is itself a Base, so it can be listed as an element of another group. It was created
  // outside Add and must be appended by hand, ahead of the icon, to come first.
  outer->elements.emplace_back(inner);
  Element* icon = Add(outer, {40, 40});
  // The inner row reports 20 + 5 + 30 = 55, so the outer one is 55 + 10 + 40 = 105 and starts at
  // -52.5. That puts the inner centre at -25 and the icon at -52.5 + 65 + 20 = 32.5.
  EXPECT_FLOAT_EQ(outer->GetTotalWidth(), 105);
  outer->UpdateLayout();
  EXPECT_FLOAT_EQ(inner->GetAnchoredPositionX(), -25);
  EXPECT_FLOAT_EQ(icon->GetAnchoredPositionX(), 32.5f);

  auto* stack = MakeGroup<BaseVerticalLayoutGroup>(2, Align::Top);
  auto* grid = eng::CreateUiObject("grid", stack->GetTransform())->AddComponent<BaseMatrixLayoutGroup>();
  grid->columns = 2;
  grid->verticalSpacing = 3;
  for (int i = 0; i < 3; ++i) Add(grid, {10, 10});
  stack->elements.emplace_back(grid);
  Element* footer = Add(stack, {10, 8});
  // The grid has two rows, 10 + 3 + 10 = 23. Its centre is half of that below the top, and the
  // footer's is 23 + 2 + 4 = 29 below.
  EXPECT_FLOAT_EQ(stack->GetTotalHeight(), 23 + 2 + 8);
  stack->UpdateLayout();
  EXPECT_FLOAT_EQ(grid->GetAnchoredPositionY(), -11.5f);
  EXPECT_FLOAT_EQ(footer->GetAnchoredPositionY(), -29);
}

TEST_F(LayoutGroupsTest, ElementWithoutAnySizeRaisesNotImplemented) {
  auto* row = MakeGroup<BaseHorizontalLayoutGroup>(10, Align::Left);
  // CreateGameObject is used in place of CreateUiObject so that the element has no rect to take a
  // preferred size from.
  row->elements.emplace_back(eng::CreateGameObject("plain")->AddComponent<Element>());
  EXPECT_THROW(row->UpdateLayout(), Kestrin::NotImplementedException);
}

TEST_F(LayoutGroupsTest, FindChildrenElementsTakesTheFirstBaseOfEachDirectChildInOrder) {
  auto* row = MakeGroup<BaseHorizontalLayoutGroup>(0, Align::Left);
  eng::GameObject* first = eng::CreateUiObject("first", row->GetTransform());
  auto* firstBase = first->AddComponent<Element>();
  // A second Base on the same object must not give a second entry; the size check below would read
  // 3.
  first->AddComponent<Element>();
  eng::CreateUiObject("no base", row->GetTransform());
  eng::GameObject* last = eng::CreateUiObject("last", row->GetTransform());
  auto* lastBase = last->AddComponent<Element>();
  last->SetActive(false);  // inactive children are found too
  // The search stops at direct children, so this element under the first child is not collected.
  eng::CreateUiObject("grandchild", first->GetTransform())->AddComponent<Element>();
  row->elements.emplace_back(lastBase);  // replaced, not appended to

  row->FindChildrenElements();
  ASSERT_EQ(row->elements.size(), 2u);
  EXPECT_EQ(row->elements[0].Get(), firstBase);
  EXPECT_EQ(row->elements[1].Get(), lastBase);
}

}  // namespace
