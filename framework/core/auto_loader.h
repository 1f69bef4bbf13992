#pragma once
// Start-up: the framework's services come up in a fixed order before the first scene loads.
#include <string>
#include <vector>

namespace Kestrin {

/// Marker of types whose static set-up the auto-loader runs.
class IAutoLoadable {
 public:
  virtual ~IAutoLoadable() = default;
};

class AutoLoader {
 public:
  /// Runs each auto-loadable type's set-up once, in the fixed order, each finishing before the next.
  /// A failing set-up (two settings assets of one type, say) stops start-up with its error.
  static void LoadAutoLoadableObjects();
  /// The types in start-up order.
  static const std::vector<std::string>& Order();
  /// Types whose set-up has run in this run, in the order they ran.
  static const std::vector<std::string>& Started();
};

}  // namespace Kestrin
