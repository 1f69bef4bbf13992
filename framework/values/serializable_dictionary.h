#pragma once
// A dictionary the engine's serialiser can keep: it stores two parallel lists, "keys" and "values", and the
// dictionary is rebuilt from them.
//
// The engine's serialiser has no notifications, so the owner calls the two hooks around it:
//   dict.OnBeforeSerialize();   text = eng::ToJsonText(dict);          // {"keys":[...],"values":[...]}
//   eng::FromJsonText(text, dict);   dict.OnAfterDeserialize();
// A dictionary that is a field of a component or record is written and read as that pair of lists too; its
// owner calls the hooks in its own save and load steps.
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/fields.h"

namespace Grotmar {

/// Every std::map operation, in key order (which is also the order of the stored lists).
template <class K, class V>
class SerializableDictionary : public std::map<K, V> {
 public:
  using std::map<K, V>::map;

  /// The stored lists: keys[i] belongs with values[i]. Only the hooks below keep them in step with the
  /// dictionary.
  std::vector<K> keys;
  std::vector<V> values;

  /// Before writing: fills the two lists from the dictionary, in its order.
  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    for (const auto& [key, value] : *this) {
      keys.push_back(key);
      values.push_back(value);
    }
  }

  /// After reading: rebuilds the dictionary from the lists, in list order. Lists of unequal length throw
  /// std::runtime_error and leave the dictionary empty; a key given twice throws std::invalid_argument,
  /// keeping the pairs before it.
  void OnAfterDeserialize() {
    this->clear();
    if (keys.size() != values.size())
      throw std::runtime_error("there are " + std::to_string(keys.size()) + " keys and " +
                               std::to_string(values.size()) +
                               " values after deserialization. Make sure that both key and value types are "
                               "serializable.");
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (!this->emplace(keys[i], values[i]).second)
        throw std::invalid_argument("an item with the same key has already been added (keys[" + std::to_string(i) +
                                    "] repeats an earlier key)");
  }

  static void DescribeFields(eng::Fields<SerializableDictionary>& f) {
    f("keys", &SerializableDictionary::keys)("values", &SerializableDictionary::values);
  }
};

}  // namespace Grotmar
