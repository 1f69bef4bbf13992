#pragma once
// One per-frame walk list (frame, late frame or physics step): the live components whose type overrides
// that hook, in creation order, on a flat array so that a walk is a scan.
#include <cstdint>
#include <vector>

namespace eng {

class Component;

class HookList {
 public:
  /// Joins the list. The engine calls it once per enable, so a component is never added twice.
  void Add(Component* c);
  /// Leaves the list; a component not on it is ignored. Safe during a walk.
  void Remove(Component* c);
  /// Calls `hook` on every member that has had its first-frame hook, in creation order. Hooks may add and
  /// remove members, themselves included: a removed member is not called again in this walk; one that joins
  /// behind the walk, or is newer than every member the walk started with, waits for the next walk; an older
  /// one re-joining ahead of the walk is called in this one. A walk cannot start inside a walk of the same list.
  void Walk(void (Component::*hook)());

 private:
  struct Entry {
    std::uint64_t index;  // creation index
    Component* component;  // null once removed, until the list is settled
  };

  std::vector<Entry>::iterator Find(std::uint64_t index);
  /// Drops removed entries and merges the pending ones in; never during a walk.
  void Settle();

  std::vector<Entry> entries_;  // sorted by creation index
  std::vector<Entry> pending_;  // joined out of order, any order; merged in by Settle
  std::size_t removed_ = 0;
  std::uint64_t shifts_ = 0;  // counts inserts in the middle, so a walk knows to find its place again
  bool walking_ = false;
  std::uint64_t walkIndex_ = 0;  // creation index of the member whose hook is running
  std::uint64_t walkLimit_ = 0;  // the newest member when the walk started
};

}  // namespace eng
