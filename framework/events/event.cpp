/*
 * Reports event misuse to the engine log; both methods return normally, so the caller carries on.
 */
#include "framework/events/event.h"

#include <stdexcept>
#include <string>

#include "engine/core/log.h"

namespace Kestrin {

void IEvent::ThrowSubscribeException() const {
  // Built only to carry the message text to the log.
  const std::runtime_error error("Event duplicate subscription detected: " + std::string(name));
  eng::Log::Exception(error.what());
}

void IEvent::ReportReplaceAttempt(const IEvent& other) const {
  eng::Log::Error("Event " + std::string(name) + " cannot be replaced by " + std::string(other.name) +
                  ": events live for the whole run");
}

}  // namespace Kestrin
