/*
 * Text helpers: vectors printed in parentheses, UTF-8 text shortened to a number of code points,
 * and replacement of the last match of a substring. Float components are separated by semicolons
 * and integer ones by commas. Arguments are left unchanged and each result is a new string.
 */
#include "framework/utils/extensions.h"

using Kestrin::Utils::detail::FloatText;
using Kestrin::Utils::detail::IntegerText;

// ---- texts ---------------------------------------------------------------------------------

std::string Extensions::ToKestrinString(eng::Vector2 v) { return "(" + FloatText(v.x) + "; " + FloatText(v.y) + ")"; }

std::string Extensions::ToKestrinString(eng::Vector3 v) {
  return "(" + FloatText(v.x) + "; " + FloatText(v.y) + "; " + FloatText(v.z) + ")";
}

std::string Extensions::ToKestrinString(eng::Vector2Int v) {
  return "(" + IntegerText(v.x) + ", " + IntegerText(v.y) + ")";
}

std::string Extensions::ToKestrinString(const std::vector<eng::Vector2Int>& list) {
  std::string text;
  // An empty list gives an empty text; two entries give "(1, 2), (3, 4)".
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += ", ";
    text += ToKestrinString(list[i]);
  }
  return text;
}

std::string Extensions::GetAbbreviation(std::string_view source, int length) {
  if (length < 3)
    throw std::invalid_argument("Extensions::GetAbbreviation: length must be at least 3, got " + IntegerText(length));
  // The three dots count toward length: "abcdefgh" with length 6 keeps 3 code points and gives
  // "abc...".
  const std::size_t keep = static_cast<std::size_t>(length - 3);
  // Byte offset where each code point starts; continuation bytes are 10xxxxxx.
  std::size_t points = 0;
  std::size_t cut = source.size();
  for (std::size_t i = 0; i < source.size(); ++i) {
    if ((static_cast<unsigned char>(source[i]) & 0xC0u) == 0x80u) continue;
    // The start of the first dropped code point, so the cut never splits a multi-byte character.
    if (points == keep) cut = i;
    ++points;
  }
  if (points <= keep) return std::string(source);
  return std::string(source.substr(0, cut)) + "...";
}

std::string Extensions::ReplaceLastOccurrence(std::string_view source, std::string_view find, std::string_view replace) {
  std::string text(source);
  // rfind would match an empty text at the end, and replace would then be appended.
  if (find.empty()) return text;
  const std::size_t at = source.rfind(find);
  if (at == std::string_view::npos) return text;
  text.replace(at, find.size(), replace);
  return text;
}
