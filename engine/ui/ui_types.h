#pragma once
// The UI area's registration (part of eng::RegisterEngineTypes).

namespace eng {

/// RectTransform, Canvas, CanvasGroup, EventSystem, Image, Text, RichText and LayoutElement. Calling again
/// does nothing.
void RegisterUiTypes();

}  // namespace eng
