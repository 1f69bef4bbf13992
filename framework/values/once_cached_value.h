#pragma once
// A value worked out once for the holder's life, on first request.
namespace Kestrin::Utils {

/// Derive and give CalculateValue; it runs on the first GetValue only.
template <class T>
class OnceCachedValue {
 public:
  virtual ~OnceCachedValue() = default;

  /// The value, computed on the first call. The flag is set before computing, so a CalculateValue that
  /// asks for the value itself gets T's empty value rather than recursing.
  T GetValue() {
    if (isCached) return cachedValue;
    isCached = true;
    cachedValue = CalculateValue();
    return cachedValue;
  }

 protected:
  virtual T CalculateValue() = 0;

 private:
  bool isCached = false;
  T cachedValue{};
};

}  // namespace Kestrin::Utils
