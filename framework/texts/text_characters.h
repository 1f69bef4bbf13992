#pragma once
// Character counting and cutting for the text components. Strings are UTF-8 bytes, and players read
// characters, so every count here is in code points; a byte that starts no well-formed sequence counts as
// one character, as the text metrics count it.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/tween/tween_handle.h"

namespace eng {
class Text;
}

namespace Kestrin::UI {

/// Code points of `utf8`, tags included.
std::size_t CountCharacters(std::string_view utf8);
/// The first `count` code points of `utf8` (all of it when it has fewer); never splits a code point.
std::string CharacterPrefix(std::string_view utf8, std::size_t count);

/// Characters a reader sees in a rich text: code points once the tags are removed.
std::size_t CountShownCharacters(std::string_view richText);
/// The rich text cut after `shown` seen characters, with every tag up to the next seen character kept
/// whole, so a tag never shows half-typed and `shown` equal to the count gives the text back unchanged.
std::string ShownPrefix(std::string_view richText, std::size_t shown);

/// The decimal form of `value`, with a leading minus sign when negative.
std::string DecimalText(int value);

/// The text's colour to `color` over `duration` seconds. The tween dies with the text; null gives a dead
/// handle.
eng::Tween TweenTextColor(eng::Text* text, eng::Color color, float duration);
/// The text colour's alpha to `alpha` over `duration` seconds; dies with the text, null gives a dead handle.
eng::Tween TweenTextAlpha(eng::Text* text, float alpha, float duration);

}  // namespace Kestrin::UI
