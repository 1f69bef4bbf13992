#pragma once
// Registers the UI component types so scene and template files can name them.

namespace eng {

/// RectTransform, Canvas, CanvasGroup, Image, Text, RichText, LayoutElement, ScrollView and InputField. Call
/// once at start-up with the other layers' registrations; calling again does nothing.
void RegisterUiTypes();

}  // namespace eng
