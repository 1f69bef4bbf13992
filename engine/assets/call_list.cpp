/*
 * Turns calls written in content into bound calls, then runs, writes and clones them. Reading
 * settles the operation first, then the target, then the argument, because the target is matched
 * against the type and the argument is parsed by the operation already found. The finished calls
 * pass through Assign into a shared vector that is replaced as a whole, never edited, and running,
 * writing and cloning all start from it.
 */
#include "engine/assets/call_list.h"

#include <stdexcept>
#include <string_view>

#include "engine/assets/fields.h"
#include "engine/assets/type_registry.h"
#include "engine/core/game_object.h"

namespace eng {

// --- Operation lists ----------------------------------------------------------------------------------

const OperationList::Operation* OperationList::Find(std::string_view name) const {
  for (const auto& op : operations_)
    if (op.name == name) return &op;
  return nullptr;
}

void OperationList::Add(Operation operation) {
  // Find returns the first match, so a second operation of the same name could never be reached.
  if (Find(operation.name))
    throw std::logic_error("the operation \"" + operation.name + "\" of " + typeName_ + " is declared twice");
  operations_.push_back(std::move(operation));
}

std::string OperationList::Describe() const {
  std::string out;
  for (const auto& op : operations_) {
    if (!out.empty()) out += ", ";
    out += op.name;
    if (op.TakesArgument()) out += " (" + op.argument + ")";
  }
  return out.empty() ? "none" : out;
}

// --- Calls ----------------------------------------------------------------------------------------------

std::string BoundCall::Name() const {
  return (type ? type->Name() : std::string("?")) + "::" + (operation ? operation->name : std::string("?"));
}

bool BoundCall::Invoke() const {
  Component* c = target.Get();
  if (!c || !operation) return false;
  operation->invoke(*c, argument.get());
  return true;
}

const std::vector<BoundCall>& CallList::Calls() const {
  // Gives callers a valid reference when there is no list. Otherwise the reference lasts only as
  // long as the current vector, which Assign or Clear may free.
  static const std::vector<BoundCall> none;
  return calls_ ? *calls_ : none;
}

void CallList::Assign(std::vector<BoundCall> calls) {
  // An empty list is stored as null, so Assign and Clear leave the same empty state.
  if (calls.empty()) calls_.reset();
  else calls_ = std::make_shared<const std::vector<BoundCall>>(std::move(calls));
}

int CallList::Invoke() const {
  // This copy keeps the vector alive if a call reassigns, clears or destroys the list. For the
  // same reason the loop must not go back to calls_.
  const std::shared_ptr<const std::vector<BoundCall>> calls = calls_;
  if (!calls) return 0;
  int ran = 0;
  for (const BoundCall& call : *calls) ran += call.Invoke() ? 1 : 0;
  return ran;
}

namespace detail {

namespace {

constexpr std::string_view kCallShape =
    "a call {\"target\": {\"$ref\": ...}, \"operation\": \"Type::Operation\"} (and \"argument\" when it takes one)";

// "Type::Operation" to the type and its operation.
void ReadOperation(const Json& j, BoundCall& call, ReadContext& ctx) {
  auto scope = ctx.Field("operation");
  const std::string text = ReadString(j, ctx);
  const auto cut = text.find("::");
  // Both halves must be non-empty: "::Play" has cut 0, and "Tabs::" has cut 4 with size 6. Only
  // the first "::" splits, so "A::B::C" names operation "B::C" of type "A".
  if (cut == std::string::npos || cut == 0 || cut + 2 == text.size())
    ctx.Expected("\"Type::Operation\", such as \"StartLobby::Click_Play\"", j);
  const std::string typeName = text.substr(0, cut);
  const std::string name = text.substr(cut + 2);
  call.type = TypeRegistry::Find(typeName);
  // The lines below dereference the type, so they rely on Fail not returning.
  if (!call.type) ctx.Fail("unknown type \"" + typeName + "\"; expected a registered component type");
  if (call.type->Kind() != TypeKind::Component)
    ctx.Fail("\"" + typeName + "\" is " + TypeKindPhrase(call.type->Kind()) + "; calls go to component types");
  call.operation = call.type->Operations().Find(name);
  if (!call.operation)
    ctx.Fail(typeName + " has no operation \"" + name + "\" (it offers " + call.type->Operations().Describe() + ")");
}

// The component of the call's type the reference names.
void ReadTarget(const Json* j, BoundCall& call, ReadContext& ctx) {
  auto scope = ctx.Field("target");
  if (!j || j->is_null()) ctx.Fail("missing: expected a reference to the object whose " + call.type->Name() + " runs the call");
  const RefTarget target = ReadRef(*j, ctx);
  Component* found = nullptr;
  // A reference to a component must fit by itself; its siblings are not tried. A reference to an
  // object takes the first living component that fits, in component order.
  if (target.component) {
    if (call.type->FieldTarget(target.component)) found = target.component;
  } else {
    for (const auto& c : target.object->Components())
      if (c->IsAlive() && call.type->FieldTarget(c.get())) {
        found = c.get();
        break;
      }
  }
  if (!found) FailRefType(*j, target, call.type->Name(), ctx);
  call.target = found;
}

void ReadArgument(const Json* j, BoundCall& call, ReadContext& ctx) {
  auto scope = ctx.Field("argument");
  const OperationList::Operation& op = *call.operation;
  if (!op.TakesArgument()) {
    // A written null counts as an argument here, because j is null only when the key is absent.
    if (j) ctx.Fail(call.Name() + " takes no argument");
    return;
  }
  if (!j) ctx.Fail("missing: " + call.Name() + " takes " + op.argument);
  call.argument = op.readArgument(*j, ctx);
}

BoundCall ReadCall(const Json& j, ReadContext& ctx) {
  if (!j.is_object()) ctx.Expected(kCallShape, j);
  // Checked before anything is resolved, so a misspelt "arguments" is reported as an unknown key
  // and not as a missing argument.
  for (const auto& [key, value] : j.items()) {
    if (key == "target" || key == "operation" || key == "argument") continue;
    auto scope = ctx.Field(key);
    ctx.Fail("unknown key of a call (it takes target, operation and argument)");
  }
  auto find = [&j](const char* key) -> const Json* {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
  };
  BoundCall call;
  const Json* operation = find("operation");
  if (!operation) {
    auto scope = ctx.Field("operation");
    ctx.Fail("missing: expected \"Type::Operation\"");
  }
  ReadOperation(*operation, call, ctx);
  ReadTarget(find("target"), call, ctx);
  ReadArgument(find("argument"), call, ctx);
  return call;
}

}  // namespace

template <>
void ReadValue<CallList>(const Json& j, CallList& v, ReadContext& ctx) {
  if (!j.is_array()) ctx.Expected("an array of calls", j);
  // Filled aside and assigned at the end, so a call that fails to read leaves v with its earlier
  // calls.
  std::vector<BoundCall> calls;
  calls.reserve(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    auto index = ctx.Index(i);
    calls.push_back(ReadCall(j[i], ctx));
  }
  v.Assign(std::move(calls));
}

template <>
Json WriteValue<CallList>(const CallList& v, const WriteContext& ctx) {
  Json out = Json::array();
  for (const BoundCall& call : v.Calls()) {
    Json entry = Json::object();
    entry["target"] = WriteRef(call.target.Get(), ctx);
    entry["operation"] = call.Name();
    // The key is left out when there is no argument, since reading refuses it for an operation
    // that takes none.
    if (call.argument) entry["argument"] = call.argument->Write(ctx);
    out.push_back(std::move(entry));
  }
  return out;
}

template <>
void CloneValue<CallList>(const CallList& source, CallList& target, const CloneContext& ctx) {
  // Works on a copy because the source's vector is shared and const.
  std::vector<BoundCall> calls = source.Calls();
  for (BoundCall& call : calls) {
    // A target that has a clone in ctx is redirected to it; one without keeps pointing at the
    // original component.
    if (auto* clone = dynamic_cast<Component*>(ctx.Find(call.target.Get()))) call.target = clone;
    if (call.argument) call.argument = call.argument->Clone(ctx);
  }
  target.Assign(std::move(calls));
}

}  // namespace detail
}  // namespace eng
