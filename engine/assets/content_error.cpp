#include "engine/assets/content_error.h"

#include <set>
#include <vector>

namespace eng {

namespace {
std::string Compose(const std::string& file, const std::string& field, const std::string& problem) {
  std::string out = file.empty() ? std::string("<no file>") : file;
  out += ": ";
  if (!field.empty()) out += "field \"" + field + "\": ";
  out += problem;
  return out;
}

constexpr std::size_t kDescribeMax = 60;

std::string Dump(const Json& scalar) { return scalar.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Writes `value` until `out` passes `max` characters. Every level writes at least one character before it
// goes deeper, so the recursion never goes deeper than `max` whatever the value's nesting.
void DescribeInto(const Json& value, std::string& out, std::size_t max) {
  if (out.size() > max) return;
  if (value.is_object() || value.is_array()) {
    const bool object = value.is_object();
    out += object ? '{' : '[';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (out.size() > max) return;
      if (!first) out += ',';
      first = false;
      if (object) {
        const std::string& key = it.key();
        out += Dump(Json(key.size() > max ? key.substr(0, max) : key));
        out += ':';
      }
      DescribeInto(*it, out, max);
    }
    out += object ? '}' : ']';
  } else if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    out += Dump(Json(text.size() > max ? text.substr(0, max) : text));
  } else {
    out += Dump(value);
  }
}
}  // namespace

ContentError::ContentError(std::string file, std::string field, std::string problem)
    : std::runtime_error(Compose(file, field, problem)),
      file_(std::move(file)),
      field_(std::move(field)),
      problem_(std::move(problem)) {}

std::string DescribeJson(const Json& value) {
  std::string text;
  DescribeInto(value, text, kDescribeMax);
  if (text.size() > kDescribeMax) text = text.substr(0, kDescribeMax) + "...";
  return text;
}

namespace {
// Tracks where the parser is, so a repeated key or a bad number can be reported with its field path.
struct Frame {
  bool isArray = false;
  std::size_t index = 0;
  std::string key;
  std::set<std::string> keys;
};

// The field path of the parser's position, cut short when it is long (deep nesting, long keys).
std::string PathOf(const std::vector<Frame>& frames) {
  constexpr std::size_t kMaxKey = 60;
  constexpr std::size_t kMaxPath = 80;
  std::string path;
  for (const auto& f : frames) {
    if (path.size() > kMaxPath) return path + "...";
    if (f.isArray) {
      path += "[" + std::to_string(f.index) + "]";
    } else if (!f.key.empty()) {
      if (!path.empty()) path += ".";
      path += f.key.size() > kMaxKey ? f.key.substr(0, kMaxKey) + "..." : f.key;
    }
  }
  return path;
}

void ValueDone(std::vector<Frame>& frames) {
  if (!frames.empty() && frames.back().isArray) ++frames.back().index;
}

// The library's message without its "[json.exception.parse_error.101] " prefix, cut short: its "last read"
// part can hold a whole long token.
std::string LibraryMessage(const Json::exception& e) {
  constexpr std::size_t kMax = 200;
  std::string message = e.what();
  if (auto cut = message.find("] "); message.rfind("[json.exception", 0) == 0 && cut != std::string::npos)
    message = message.substr(cut + 2);
  if (message.size() > kMax) message = message.substr(0, kMax) + "...";
  return message;
}
}  // namespace

Json ParseJson(std::string_view text, std::string_view file) {
  std::vector<Frame> frames;
  std::string duplicatePath;
  auto callback = [&](int /*depth*/, Json::parse_event_t event, Json& parsed) {
    using E = Json::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start:
        // Refused here, while parsing, which needs no recursion: everything after it would recurse.
        if (frames.size() >= static_cast<std::size_t>(kMaxJsonDepth))
          throw ContentError(std::string(file), PathOf(frames),
                             "nested deeper than " + std::to_string(kMaxJsonDepth) + " arrays and objects");
        frames.push_back(Frame{event == E::array_start, 0, {}, {}});
        break;
      case E::object_end:
      case E::array_end:
        if (!frames.empty()) frames.pop_back();
        ValueDone(frames);
        break;
      case E::key:
        if (!frames.empty()) {
          auto& top = frames.back();
          top.key = parsed.get<std::string>();
          if (!top.keys.insert(top.key).second && duplicatePath.empty()) duplicatePath = PathOf(frames);
        }
        break;
      case E::value: ValueDone(frames); break;
    }
    return true;
  };
  Json out;
  try {
    out = Json::parse(text.begin(), text.end(), callback);
  } catch (const Json::parse_error& e) {
    throw ContentError(std::string(file), "", "malformed JSON: " + LibraryMessage(e));
  } catch (const Json::out_of_range& e) {
    // A number beyond a double (1e400); the frames still say which field it was for.
    std::string problem = "a number too large for a double";
    const std::string message = e.what();
    if (auto open = message.find('\''), close = message.rfind('\'');
        open != std::string::npos && close > open && close - open <= 64)
      problem += ": " + message.substr(open + 1, close - open - 1);
    throw ContentError(std::string(file), PathOf(frames), problem);
  } catch (const Json::exception& e) {
    throw ContentError(std::string(file), PathOf(frames), "unreadable JSON: " + LibraryMessage(e));
  }
  if (!duplicatePath.empty())
    throw ContentError(std::string(file), duplicatePath, "given twice in one object; keep one");
  return out;
}

}  // namespace eng
