#pragma once
// A list of calls written in content, which a component holds as a field and runs when its moment comes (a
// button's click, the player reaching a checkpoint). Each call names a target and an operation its type
// declares (engine/assets/operation_list.h), with the argument the operation takes:
//
//   "onClick": [{"target": {"$ref": "Canvas/StartLobby"}, "operation": "StartLobby::Click_Play"},
//               {"target": {"$ref": "Tabs"}, "operation": "GlobalSkinStoreTabs::Click_SelectTab", "argument": 2}]
//
// "target" is a reference as fields write them: an object, whose first component of the type is called, or
// through a component's "$id" that component. Reading refuses, naming the file and the field: an unknown type,
// a type that offers no such operation, a target without a component of the type, an argument the operation
// does not take, a missing one and one of the wrong kind.
//
// When the list runs, its calls run in order. A call whose target was destroyed is skipped. A target that is
// disabled or on an inactive object is still called: a call is wiring to one named component (a button that
// shows a hidden screen), not a notice to whichever components are running, as clip events are.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/field_list.h"
#include "engine/assets/operation_list.h"
#include "engine/core/object.h"

namespace eng {

class TypeInfo;

/// One call of a list, checked when it was read.
struct BoundCall {
  /// The component that runs the operation: of `type`, or of a type derived from it.
  Ref<Component> target;
  /// The type the call names.
  const TypeInfo* type = nullptr;
  const OperationList::Operation* operation = nullptr;
  /// Null for an operation without an argument.
  std::shared_ptr<const CallArgument> argument;

  /// "StartLobby::Click_Play".
  std::string Name() const;
  /// Runs the operation unless the target was destroyed; returns whether it ran.
  bool Invoke() const;
};

class CallList {
 public:
  bool Empty() const { return !calls_ || calls_->empty(); }
  std::size_t Size() const { return calls_ ? calls_->size() : 0; }
  const std::vector<BoundCall>& Calls() const;
  void Clear() { calls_.reset(); }
  /// Replaces the calls (what reading and cloning do).
  void Assign(std::vector<BoundCall> calls);

  /// Runs every call in order and returns how many ran. A call may change or destroy this list (destroy
  /// the component holding it): the calls there were when the run began still all get their turn.
  int Invoke() const;

 private:
  // Shared and never changed in place, so a run keeps the calls it started with at no copying cost.
  std::shared_ptr<const std::vector<BoundCall>> calls_;
};

namespace detail {
template <>
void ReadValue<CallList>(const Json& j, CallList& v, ReadContext& ctx);
template <>
Json WriteValue<CallList>(const CallList& v, const WriteContext& ctx);
template <>
void CloneValue<CallList>(const CallList& source, CallList& target, const CloneContext& ctx);
}  // namespace detail

}  // namespace eng
