/*
 * Hands out dense ids from 0 in order of first use: the map finds a name's id, and the id indexes
 * the vector to give the name back.
 */
#include "engine/core/property_id.h"

#include <map>
#include <vector>

namespace eng {
namespace {
struct Table {
  std::map<std::string, int, std::less<>> ids;
  std::vector<std::string> names;
};
Table& Ids() {
  static Table t;
  return t;
}
}  // namespace

int PropertyToID(std::string_view name) {
  auto& t = Ids();
  if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
  // The next free index, so names must not be removed or reordered.
  const int id = static_cast<int>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(std::string(name), id);
  return id;
}

const std::string& PropertyName(int id) {
  static const std::string empty;
  auto& t = Ids();
  return id >= 0 && id < static_cast<int>(t.names.size()) ? t.names[static_cast<std::size_t>(id)] : empty;
}

}  // namespace eng
