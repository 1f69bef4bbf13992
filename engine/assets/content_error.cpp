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
}  // namespace

ContentError::ContentError(std::string file, std::string field, std::string problem)
    : std::runtime_error(Compose(file, field, problem)),
      file_(std::move(file)),
      field_(std::move(field)),
      problem_(std::move(problem)) {}

std::string DescribeJson(const Json& value) {
  constexpr std::size_t kMax = 60;
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > kMax) text = text.substr(0, kMax) + "...";
  return text;
}

namespace {
// Tracks where the parser is, so a repeated key can be reported with its field path.
struct Frame {
  bool isArray = false;
  std::size_t index = 0;
  std::string key;
  std::set<std::string> keys;
};

std::string PathOf(const std::vector<Frame>& frames) {
  std::string path;
  for (const auto& f : frames) {
    if (f.isArray) {
      path += "[" + std::to_string(f.index) + "]";
    } else if (!f.key.empty()) {
      if (!path.empty()) path += ".";
      path += f.key;
    }
  }
  return path;
}

void ValueDone(std::vector<Frame>& frames) {
  if (!frames.empty() && frames.back().isArray) ++frames.back().index;
}
}  // namespace

Json ParseJson(std::string_view text, std::string_view file) {
  std::vector<Frame> frames;
  std::string duplicatePath;
  auto callback = [&](int /*depth*/, Json::parse_event_t event, Json& parsed) {
    using E = Json::parse_event_t;
    switch (event) {
      case E::object_start: frames.push_back(Frame{}); break;
      case E::array_start: frames.push_back(Frame{true, 0, {}, {}}); break;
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
    // Drop the library's "[json.exception.parse_error.101] " prefix; the rest has line and column.
    std::string message = e.what();
    if (auto cut = message.find("] "); message.rfind("[json.exception", 0) == 0 && cut != std::string::npos)
      message = message.substr(cut + 2);
    throw ContentError(std::string(file), "", "malformed JSON: " + message);
  }
  if (!duplicatePath.empty())
    throw ContentError(std::string(file), duplicatePath, "given twice in one object; keep one");
  return out;
}

}  // namespace eng
