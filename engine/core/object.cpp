#include "engine/core/object.h"

#include <atomic>

namespace eng {
namespace {
std::uint64_t NextId() {
  static std::uint64_t next = 1;  // main thread only; ids are unique per run
  return next++;
}
}  // namespace

Object::Object(std::string name)
    : name_(std::move(name)), id_(NextId()), control_(std::make_shared<ControlBlock>()) {
  control_->object = this;
}

Object::~Object() { control_->object = nullptr; }

}  // namespace eng
