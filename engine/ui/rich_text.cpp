/*
 * Splits tagged text into runs of one style and tells listeners when a rich text changes.
 * ParseRichText scans the characters, hands what stands between angle brackets to ApplyTag, and
 * begins another run when the resulting style differs. StripRichTextTags joins the text of those
 * same runs, so drawing and plain text agree on what counts as a tag. OnTextChanged passes a
 * change to Raise, which walks the one shared listener map that Add and Remove edit.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "engine/assets/fields.h"
#include "engine/core/static_reset.h"

namespace eng {

namespace {

// Folds only the letters A to Z, whatever the locale. The sizes are compared first because
// std::equal reads as many characters from b as a has.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::string_view Unquote(std::string_view v) {
  // The minimum of two characters keeps a lone quote from counting as both the opening and the
  // closing one.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// Style while walking the text; the stacks let nested colours and sizes close back to the outer ones.
struct Style {
  // Bold and italic are depths, not flags: after two opening tags and one closing tag the text is
  // still bold.
  int bold = 0;
  int italic = 0;
  std::vector<Color> colors;
  std::vector<float> sizes;
};

// Applies the tag `body` (between '<' and '>'); false when it is not a tag we know, so it stays text.
bool ApplyTag(std::string_view body, Style& style) {
  const bool closing = !body.empty() && body.front() == '/';
  if (closing) body.remove_prefix(1);
  const auto eq = body.find('=');
  const std::string_view name = body.substr(0, eq);
  const std::string_view value = eq == std::string_view::npos ? std::string_view{} : Unquote(body.substr(eq + 1));
  const bool hasValue = eq != std::string_view::npos;

  if (EqualsIgnoreCase(name, "b") || EqualsIgnoreCase(name, "i")) {
    if (hasValue) return false;
    int& depth = EqualsIgnoreCase(name, "b") ? style.bold : style.italic;
    // Stopping at zero means a stray closing tag cannot cancel an opening tag that comes later.
    depth = closing ? std::max(0, depth - 1) : depth + 1;
    return true;
  }
  if (EqualsIgnoreCase(name, "color")) {
    if (closing) {
      if (hasValue) return false;
      if (!style.colors.empty()) style.colors.pop_back();
      return true;
    }
    // Seven characters are the hash and six digits, nine add two for alpha. This test also turns
    // away an empty value, on which front() must not be called.
    if (value.size() != 7 && value.size() != 9) return false;
    if (value.front() != '#') return false;
    Color c;
    if (!FromHex(value, c)) return false;
    style.colors.push_back(c);
    return true;
  }
  if (EqualsIgnoreCase(name, "size")) {
    if (closing) {
      if (hasValue) return false;
      if (!style.sizes.empty()) style.sizes.pop_back();
      return true;
    }
    float size = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The whole value has to be a number, so 12px is refused and the tag stays visible as text.
    // Writing the test as not greater than zero refuses NaN too.
    if (ec != std::errc{} || end != value.data() + value.size() || !(size > 0)) return false;
    style.sizes.push_back(size);
    return true;
  }
  return false;
}

TextRun RunFor(const Style& style, const TextRun& base) {
  TextRun run;
  run.fontSize = style.sizes.empty() ? base.fontSize : style.sizes.back();
  run.color = base.color;
  if (!style.colors.empty()) {
    run.color = style.colors.back();
    // A base alpha of 0.5 and a tag alpha of 0.5 give 0.25.
    run.color.a *= base.color.a;
  }
  run.bold = base.bold || style.bold > 0;
  run.italic = base.italic || style.italic > 0;
  return run;
}

bool SameStyle(const TextRun& a, const TextRun& b) {
  return a.fontSize == b.fontSize && a.color == b.color && a.bold == b.bold && a.italic == b.italic;
}

struct Listeners {
  struct Entry {
    AliveGuard owner;
    TextChangedNotice::Listener fn;
  };
  std::map<std::uint64_t, Entry> byId;  // ids grow, so map order is the order of adding
  std::uint64_t nextId = 1;
};

Listeners& TheListeners() {
  static Listeners l;
  return l;
}
// A reset also starts the ids at 1 again, so an id kept from before it may come to name another
// listener.
const bool kReset = StaticResets::Add([] { TheListeners() = Listeners{}; });

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextRun& base) {
  std::vector<TextRun> runs;
  Style style;
  TextRun current = RunFor(style, base);
  const auto flush = [&] {
    if (!current.text.empty()) runs.push_back(current);
    current.text.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const auto close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        Style next = style;
        // The tag is tried on a copy, and the walk's own style changes only once the tag is
        // accepted.
        if (ApplyTag(text.substr(i + 1, close - i - 1), next)) {
          style = std::move(next);
          TextRun styled = RunFor(style, base);
          // A bold tag inside bold text therefore starts no new run. Neighbouring runs can still
          // look alike, when a tag pair between them enclosed nothing.
          if (!SameStyle(styled, current)) {
            flush();
            current = std::move(styled);
          }
          i = close + 1;
          continue;
        }
      }
    }
    // Only this one character becomes text after a refused tag, so a real tag that opens before
    // the same closing bracket is still found.
    current.text.push_back(text[i]);
    ++i;
  }
  flush();
  return runs;
}

std::string StripRichTextTags(std::string_view text) {
  std::string out;
  for (const TextRun& run : ParseRichText(text, TextRun{})) out += run.text;
  return out;
}

std::vector<TextRun> RichText::GetRuns() const {
  TextRun base;
  base.fontSize = fontSize;
  base.color = color;
  return ParseRichText(GetText(), base);
}

void RichText::OnTextChanged() { TextChangedNotice::Raise(*this); }

std::uint64_t TextChangedNotice::Add(const Object* owner, Listener listener) {
  (void)kReset;
  auto& l = TheListeners();
  const std::uint64_t id = l.nextId++;
  l.byId.emplace(id, Listeners::Entry{AliveGuard(owner), std::move(listener)});
  return id;
}

void TextChangedNotice::Remove(std::uint64_t id) { TheListeners().byId.erase(id); }

void TextChangedNotice::Raise(RichText& changed) {
  auto& l = TheListeners();
  // Only listeners present when the raise began are called; each is looked up again at its turn, so one
  // removed meanwhile is skipped and its function is not destroyed while it runs.
  const std::uint64_t end = l.nextId;
  for (auto it = l.byId.begin(); it != l.byId.end() && it->first < end;) {
    if (!it->second.owner.Passes()) {
      // Listeners whose owner has gone are cleared here, as a raise comes across them.
      it = l.byId.erase(it);
      continue;
    }
    const std::uint64_t id = it->first;
    const Listener fn = it->second.fn;  // a copy: the listener may remove itself
    fn(changed);
    // The call may have erased this entry, so the old iterator cannot be advanced. Searching by id
    // works even then: if listener 1 removes itself and 2, the walk goes on at 3.
    it = l.byId.upper_bound(id);
  }
}

std::size_t TextChangedNotice::ListenerCount() {
  const auto& byId = TheListeners().byId;
  // Entries with a dead owner can still be in the map until a raise reaches them, so its size
  // alone could be too high.
  return static_cast<std::size_t>(
      std::count_if(byId.begin(), byId.end(), [](const auto& e) { return e.second.owner.Passes(); }));
}

void RichText::DescribeFields(Fields<RichText>& f) { f.Inherit<Text>(); }

}  // namespace eng
