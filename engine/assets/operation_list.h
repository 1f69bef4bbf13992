#pragma once
// Named operations a component type offers to content. Content reaches them two ways: a list of calls (a
// button's "onClick", a checkpoint's "onPlayerChecked"; engine/assets/call_list.h) names a target object and
// "Type::Operation", and an animation clip event names an operation alone, which the animator sends to the
// running components of its object.
//
//   class StartLobby : public Kestrin::Core::Base {                // the header declares the list
//    public:
//     ENG_COMPONENT(StartLobby)
//     void Click_Play();
//     void Click_SelectTab(int tabIndex);
//     static void DescribeOperations(eng::Operations<StartLobby>& o);
//   };
//   void StartLobby::DescribeOperations(eng::Operations<StartLobby>& o) {  // the .cpp includes engine/assets/operations.h
//     o("Click_Play", &StartLobby::Click_Play)("Click_SelectTab", &StartLobby::Click_SelectTab);
//   }
//
// An operation returns nothing and takes no argument or one: bool, an integer, float, double, std::string, or
// an object or component (eng::Ref<T> or T*), which content writes like a field of that type. A derived type
// declares its own list and starts it with o.Inherit<Base>(). Registering the type (ENG_REGISTER_COMPONENT)
// takes its list.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/field_list.h"

namespace eng {

class Component;

template <class T>
class Operations;

/// The argument content bound to one call, kept with the call.
class CallArgument {
 public:
  virtual ~CallArgument() = default;
  virtual Json Write(const WriteContext& ctx) const = 0;
  /// A copy whose references into cloned objects move to the clones.
  virtual std::shared_ptr<const CallArgument> Clone(const CloneContext& ctx) const = 0;
};

/// A type's operations with the type erased.
class OperationList {
 public:
  struct Operation {
    std::string name;
    /// What content gives as the argument ("an integer"); empty when the operation takes none.
    std::string argument;
    /// Reads the argument from content; set only when the operation takes one.
    std::function<std::shared_ptr<const CallArgument>(const Json&, ReadContext&)> readArgument;
    /// Runs the operation on `target`, a component of the type or of one derived from it. `argument` is
    /// what readArgument made, or null for an operation without one.
    std::function<void(Component& target, const CallArgument* argument)> invoke;

    bool TakesArgument() const { return !argument.empty(); }
  };

  explicit OperationList(std::string typeName = {}) : typeName_(std::move(typeName)) {}

  const std::string& TypeName() const { return typeName_; }
  const std::vector<Operation>& All() const { return operations_; }
  const Operation* Find(std::string_view name) const;
  /// Throws std::logic_error when the name is taken.
  void Add(Operation operation);
  /// "Click_Play, Click_SelectTab (an integer)", for messages; "none" for an empty list.
  std::string Describe() const;

 private:
  std::string typeName_;
  std::vector<Operation> operations_;
};

/// True for types that declare operations of their own.
template <class T>
concept HasOperations = requires(Operations<T>& o) { T::DescribeOperations(o); };

/// The type only sees a base's DescribeOperations: its own operations would be missing.
template <class T>
concept InheritsOperationsOnly = !HasOperations<T> && requires { &T::DescribeOperations; };

/// Builder handed to DescribeOperations. Calls chain: o("A", &T::A)("B", &T::B). Its members are defined in
/// engine/assets/operations.h.
template <class T>
class Operations {
 public:
  explicit Operations(OperationList& list) : list_(list) {}

  /// A member function of T or of a base, without an argument.
  template <class C>
  Operations& operator()(const char* name, void (C::*method)());
  /// A member function of T or of a base, with one argument.
  template <class C, class A>
  Operations& operator()(const char* name, void (C::*method)(A));
  /// Every operation of Base; Base declares its own list.
  template <class Base>
  Operations& Inherit();

 private:
  OperationList& list_;
};

/// The operation list of T, built once.
template <HasOperations T>
const OperationList& OperationsOf() {
  static const OperationList list = [] {
    OperationList l(detail::ShortNameOf<T>());
    Operations<T> o(l);
    T::DescribeOperations(o);
    return l;
  }();
  return list;
}

}  // namespace eng
