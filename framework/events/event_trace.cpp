#include "framework/events/event_trace.h"

#include "engine/core/static_reset.h"

namespace Kestrin {
namespace {
// A receiver left behind by one test must not see the raises of the next.
[[maybe_unused]] const bool resetRegistered = eng::StaticResets::Add([] { EventTrace::SetReceiver(nullptr); });
}  // namespace

EventTrace::Receiver::~Receiver() {
  if (EventTrace::GetReceiver() == this) EventTrace::SetReceiver(nullptr);
}

std::string TraceText::Format() const {
  std::string out(name_);
  const auto append = [&](std::size_t k) { appenders_[k](out, values_[k]); };
  switch (values_.size()) {
    case 0:
      break;
    case 1:
      out += " with parameter ";
      append(0);
      break;
    case 2:
      out += " with parameter1 ";
      append(0);
      out += ", parameter2 ";
      append(1);
      break;
    default:
      out += " with parameter1 ";
      append(0);
      out += ", parameter2 ";
      append(1);
      out += ",  parameter3 ";  // two blanks: the log's established wording
      append(2);
      break;
  }
  out += " invoked.";
  return out;
}

}  // namespace Kestrin
