#include "engine/assets/json_io.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace eng {

std::string JsonText(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string ReadTextFile(const std::filesystem::path& file, const std::string& displayName) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) throw ContentError(displayName, "", "no such file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(displayName, "", "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw ContentError(displayName, "", "cannot be read");
  return text.str();
}

Json ReadJsonFile(const std::filesystem::path& file, const std::string& displayName) {
  return ParseJson(ReadTextFile(file, displayName), displayName);
}

}  // namespace eng
