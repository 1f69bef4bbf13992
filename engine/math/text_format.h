#pragma once
// Number-to-text for the math types' stream output. Uses std::to_chars so the text never depends
// on the process locale.
#include <string>

namespace eng::detail {

/// Appends v with exactly `decimals` digits after the point; a value that rounds to zero prints
/// without a minus sign.
void AppendFixed(std::string& out, float v, int decimals);

/// "(a, b, ...)" of `count` values, each with `decimals` digits.
std::string FormatTuple(const float* values, int count, int decimals);

}  // namespace eng::detail
