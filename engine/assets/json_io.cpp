/*
 * Turns JSON into text and files into text or parsed JSON. Reading goes through ReadTextFile,
 * which reports each failure as a ContentError under the display name, so the real path stays out
 * of messages.
 */
#include "engine/assets/json_io.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace eng {

std::string JsonText(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string ReadTextFile(const std::filesystem::path& file, const std::string& displayName) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (!fs::exists(status)) throw ContentError(displayName, "", "no such file");
  if (fs::is_directory(status)) throw ContentError(displayName, "", "is a folder, not a file");
  if (!fs::is_regular_file(status)) throw ContentError(displayName, "", "is not a regular file");
  auto cannotRead = [&] {
    const int error = errno;
    throw ContentError(displayName, "",
                       "cannot be read" + (error ? ": " + std::generic_category().message(error) : std::string()));
  };
  // A stale errno from an earlier call would otherwise be reported as this file's reason.
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) cannotRead();
  // read() turns the buffer's own exceptions (EIO, EISDIR) into badbit.
  std::string text;
  // The last block is usually short: 100000 bytes arrive as 65536, then 34464 with read() failing,
  // so gcount() decides.
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) text.append(buffer, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) cannotRead();
  return text;
}

Json ReadJsonFile(const std::filesystem::path& file, const std::string& displayName) {
  return ParseJson(ReadTextFile(file, displayName), displayName);
}

}  // namespace eng
