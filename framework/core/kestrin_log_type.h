#pragma once
// Categories of the framework's own log, so each service's messages can be told apart and muted.

namespace Kestrin {

/// The category a framework log line belongs to. The values are stable: settings store them as numbers.
enum class KestrinLogType { Singleton = 0, Analytics = 1, Monetization = 2, Events = 3, IAP = 4 };

/// The category's name as it reads in the log ("Events"); "?" for a value outside the enumeration.
inline const char* KestrinLogTypeName(KestrinLogType type) {
  switch (type) {
    case KestrinLogType::Singleton: return "Singleton";
    case KestrinLogType::Analytics: return "Analytics";
    case KestrinLogType::Monetization: return "Monetization";
    case KestrinLogType::Events: return "Events";
    case KestrinLogType::IAP: return "IAP";
  }
  return "?";
}

}  // namespace Kestrin
