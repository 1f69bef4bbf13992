#pragma once
// Shader property names map to small integer ids, the same id for the same name for the whole run.
#include <string>
#include <string_view>

namespace eng {

/// Id of a shader property name; the first use of a name assigns the next id.
int PropertyToID(std::string_view name);
/// The name behind an id, or empty.
const std::string& PropertyName(int id);

}  // namespace eng
