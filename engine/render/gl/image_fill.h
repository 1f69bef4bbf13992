#pragma once
// The part of a UI image that shows, as triangles in the image's own rectangle space.
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/ui/image.h"

namespace eng {

/// Appends triangles (three points each) covering what `image` shows of `rect`: all of it unless the image
/// is Filled, else the part its fill method, origin, direction and amount leave. Nothing for an empty fill.
void AppendImageFill(const Image& image, Rect rect, std::vector<Vector2>& triangles);

/// The same from plain values, for callers without an Image.
void AppendFill(Rect rect, FillMethod method, int origin, bool clockwise, float amount, std::vector<Vector2>& triangles);

}  // namespace eng
