/*
 * Turns floats into fixed-decimal text, one value at a time through AppendFixed, which FormatTuple
 * calls for each element between its parentheses.
 */
#include "engine/math/text_format.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace eng::detail {

void AppendFixed(std::string& out, float v, int decimals) {
  if (std::isnan(v)) {
    out += "nan";
    return;
  }
  if (std::isinf(v)) {
    out += v < 0 ? "-inf" : "inf";
    return;
  }
  char buf[128];
  auto res = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::fixed, decimals);
  // Text too long for buf, such as 1.0 with 127 decimals (129 characters), falls back to the
  // shortest round-trip form, which ignores decimals.
  if (res.ec != std::errc{}) res = std::to_chars(buf, buf + sizeof(buf), v);
  std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  // "-0.00" reads like a bug in a test message; it is just a tiny negative.
  if (!text.empty() && text.front() == '-' &&
      text.find_first_not_of("0.", 1) == std::string_view::npos) {
    // -0.004 at two decimals arrives as "-0.00" and leaves as "0.00"; "-0.01" keeps its sign.
    text.remove_prefix(1);
  }
  out += text;
}

std::string FormatTuple(const float* values, int count, int decimals) {
  std::string out = "(";
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ", ";
    AppendFixed(out, values[i], decimals);
  }
  out += ')';
  return out;
}

}  // namespace eng::detail
