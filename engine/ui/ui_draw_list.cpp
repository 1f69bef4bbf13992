#include "engine/ui/ui_draw_list.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {

struct Batch {
  Canvas* canvas;
  GameObject* root;  // where the batch's walk starts
};

Canvas* OverridingCanvas(const GameObject& g) {
  for (Canvas* c : g.GetComponents<Canvas>())
    if (c->IsEnabled() && c->overrideSorting) return c;
  return nullptr;
}

// Walks a batch, opening a new batch at each nested canvas that draws at its own order.
void Walk(GameObject& g, Canvas& canvas, bool isBatchRoot, std::vector<Batch>& batches,
          std::vector<UiDrawItem>& items) {
  if (!g.IsActiveInHierarchy()) return;
  if (!isBatchRoot)
    if (Canvas* own = OverridingCanvas(g)) {
      batches.push_back({own, &g});
      return;
    }
  for (Graphic* graphic : g.GetComponents<Graphic>()) {
    if (!graphic->IsEnabled()) continue;
    const RectTransform* rect = graphic->GetRectTransform();
    if (!rect) continue;
    items.push_back({graphic, &canvas, rect->GetWorldCorners(), graphic->GetDrawColor(), RectMask2D::Of(g)});
  }
  for (Transform* child : g.GetTransform()->Children()) Walk(*child->GetGameObject(), canvas, false, batches, items);
}

}  // namespace

std::vector<UiDrawItem> CollectUiDrawList() {
  std::vector<Batch> batches;
  for (Canvas* root : Canvas::RootCanvasesInDrawOrder()) batches.push_back({root, root->GetGameObject()});
  // Walking a batch finds the nested batches; each keeps its own items until all are ordered.
  std::vector<std::pair<Batch, std::vector<UiDrawItem>>> walked;
  for (std::size_t i = 0; i < batches.size(); ++i) {
    std::vector<UiDrawItem> items;
    const Batch batch = batches[i];
    Walk(*batch.root, *batch.canvas, true, batches, items);
    walked.emplace_back(batch, std::move(items));
  }
  std::stable_sort(walked.begin(), walked.end(), [](const auto& a, const auto& b) {
    return a.first.canvas->sortingOrder < b.first.canvas->sortingOrder;
  });
  std::vector<UiDrawItem> out;
  for (auto& [batch, items] : walked) out.insert(out.end(), items.begin(), items.end());
  return out;
}

}  // namespace eng
