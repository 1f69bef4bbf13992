#pragma once
// A text with inline style tags, and the engine-wide notice that some rich text changed (layouts that align
// to texts listen to it). Tags: <b>...</b>, <i>...</i>, <color=#RRGGBB> or <color=#RRGGBBAA> ...</color>,
// <size=N>...</size>. Tag names ignore case and a colour may be quoted. Anything else in angle brackets is
// text; a closing tag with nothing open is dropped.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/fields_fwd.h"
#include "engine/assets/type_registry.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace eng {

/// Splits `text` into styled runs, starting from `base` (its text is ignored). A colour tag keeps the base
/// colour's alpha as a factor, so fading the graphic fades coloured runs too. Empty runs are left out.
std::vector<TextRun> ParseRichText(std::string_view text, const TextRun& base);
/// The text without its tags: what the reader sees.
std::string StripRichTextTags(std::string_view text);

class RichText : public Text {
 public:
  ENG_COMPONENT(RichText)

  /// Runs with the tags applied; the tags themselves take no room.
  std::vector<TextRun> GetRuns() const override;
  /// The text as shown, tags removed.
  std::string GetParsedText() const { return StripRichTextTags(GetText()); }

  static void DescribeFields(Fields<RichText>& f);

 protected:
  void OnTextChanged() override;
};

/// Raised whenever the text of any RichText changes, after the change.
class TextChangedNotice {
 public:
  using Listener = std::function<void(RichText& changed)>;

  /// Adds a listener. With an `owner` it is dropped once the owner is destroyed; without one it stays until
  /// removed. Returns the id Remove takes.
  static std::uint64_t Add(const Object* owner, Listener listener);
  /// Removing an unknown or removed id does nothing.
  static void Remove(std::uint64_t id);
  /// Calls the listeners in the order they were added. A listener added during a raise hears the next one;
  /// one removed during a raise, before its turn, is not called.
  static void Raise(RichText& changed);
  /// Listeners whose owner still lives.
  static std::size_t ListenerCount();
};

}  // namespace eng
