#include "framework/texts/text_characters.h"

#include <charconv>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace Kestrin::UI {

namespace {

// Bytes in the well-formed sequence at s[i] (the Unicode table: no overlong forms, no surrogates, nothing
// above U+10FFFF), or 1 for a byte that starts none, so a broken text still advances.
std::size_t CharacterLength(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
  const auto in = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
  const unsigned b0 = byte(0);
  if (b0 < 0x80) return 1;
  if (in(b0, 0xC2, 0xDF)) return in(byte(1), 0x80, 0xBF) ? 2 : 1;
  if (in(b0, 0xE0, 0xEF)) {
    const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80;
    const unsigned hi = b0 == 0xED ? 0x9F : 0xBF;
    return in(byte(1), lo, hi) && in(byte(2), 0x80, 0xBF) ? 3 : 1;
  }
  if (in(b0, 0xF0, 0xF4)) {
    const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80;
    const unsigned hi = b0 == 0xF4 ? 0x8F : 0xBF;
    return in(byte(1), lo, hi) && in(byte(2), 0x80, 0xBF) && in(byte(3), 0x80, 0xBF) ? 4 : 1;
  }
  return 1;
}

// Length of the tag starting at s[i], or 0 when the angle bracket there is text. The rich-text parser is
// the judge: a span counts as a tag exactly when nothing of it would be shown on its own, so this never
// disagrees with what the text draws.
std::size_t TagLength(std::string_view s, std::size_t i) {
  if (s[i] != '<') return 0;
  const std::size_t close = s.find('>', i + 1);
  if (close == std::string_view::npos) return 0;
  const std::string_view candidate = s.substr(i, close - i + 1);
  return eng::StripRichTextTags(candidate).empty() ? candidate.size() : 0;
}

eng::TweenManager& Tweens() { return eng::Engine::Current()->Tweens(); }

}  // namespace

std::size_t CountCharacters(std::string_view utf8) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); ++count) i += CharacterLength(utf8, i);
  return count;
}

std::string CharacterPrefix(std::string_view utf8, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t taken = 0; taken < count && i < utf8.size(); ++taken) i += CharacterLength(utf8, i);
  return std::string(utf8.substr(0, i));
}

std::size_t CountShownCharacters(std::string_view richText) { return CountCharacters(eng::StripRichTextTags(richText)); }

std::string ShownPrefix(std::string_view richText, std::size_t shown) {
  std::size_t i = 0;
  std::size_t taken = 0;
  while (i < richText.size()) {
    if (const std::size_t tag = TagLength(richText, i)) {
      i += tag;
      continue;
    }
    if (taken == shown) break;
    i += CharacterLength(richText, i);
    ++taken;
  }
  return std::string(richText.substr(0, i));
}

std::string DecimalText(int value) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

eng::Tween TweenTextColor(eng::Text* text, eng::Color color, float duration) {
  if (!text) return {};
  // The handle, not the pointer, is captured: a tween kept by a caller's sequence may outlive the text.
  eng::Ref<eng::Text> ref(text);
  return Tweens()
      .To([ref] { return ref ? ref->color : eng::Color{}; },
          [ref](eng::Color c) {
            if (ref) ref->color = c;
          },
          color, duration)
      .SetTarget(text);
}

eng::Tween TweenTextAlpha(eng::Text* text, float alpha, float duration) {
  if (!text) return {};
  eng::Ref<eng::Text> ref(text);
  return Tweens()
      .To([ref] { return ref ? ref->color.a : 0.0f; },
          [ref](float a) {
            if (ref) ref->color.a = a;
          },
          alpha, duration)
      .SetTarget(text);
}

}  // namespace Kestrin::UI
