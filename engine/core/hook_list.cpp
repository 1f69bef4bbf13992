/*
 * Keeps components in an array sorted by creation index and runs a hook over them in that order,
 * while the hooks may themselves add and remove members. Removal blanks an entry in place, and a
 * join that fits neither the end nor the stretch ahead of a walk waits in a side list. Settling
 * drops the blanks and merges that list in, just before and just after a walk, so entries do not
 * slide back under it.
 */
#include "engine/core/hook_list.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/component.h"

namespace eng {

std::vector<HookList::Entry>::iterator HookList::Find(std::uint64_t index) {
  return std::lower_bound(entries_.begin(), entries_.end(), index,
                          [](const Entry& e, std::uint64_t i) { return e.index < i; });
}

void HookList::Add(Component* c) {
  const std::uint64_t index = c->creationIndex_;
  // New components are the newest: the common case appends.
  if (entries_.empty() || index > entries_.back().index) {
    entries_.push_back({index, c});
    return;
  }
  auto it = Find(index);
  if (it != entries_.end() && it->index == index) {
    // Its own place, left empty when it was removed since the last settle.
    if (!it->component) {
      it->component = c;
      --removed_;
    }
    return;
  }
  if (walking_ && index > walkIndex_ && index <= walkLimit_) {
    // Ahead of a running walk: it must be met in this walk, so it goes into place now.
    entries_.insert(it, {index, c});
    ++shifts_;
    return;
  }
  // With 3, 5 and 9 listed and the hook of 5 running, 7 is inserted above while 4 waits here; 12
  // would be appended, but the limit of 9 ends the walk before it.
  pending_.push_back({index, c});
}

void HookList::Remove(Component* c) {
  auto it = Find(c->creationIndex_);
  // A blank entry does not match, so a second removal leaves removed_ unchanged.
  if (it != entries_.end() && it->component == c) {
    it->component = nullptr;
    ++removed_;
    return;
  }
  auto p = std::find_if(pending_.begin(), pending_.end(), [c](const Entry& e) { return e.component == c; });
  if (p != pending_.end()) {
    *p = pending_.back();
    pending_.pop_back();
  }
}

void HookList::Settle() {
  if (removed_ > 0) {
    std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
    removed_ = 0;
  }
  if (!pending_.empty()) {
    const auto byIndex = [](const Entry& a, const Entry& b) { return a.index < b.index; };
    std::sort(pending_.begin(), pending_.end(), byIndex);
    // Kept as an offset, since the insert below may reallocate and invalidate iterators.
    const auto middle = static_cast<std::ptrdiff_t>(entries_.size());
    entries_.insert(entries_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    std::inplace_merge(entries_.begin(), entries_.begin() + middle, entries_.end(), byIndex);
  }
}

void HookList::Walk(void (Component::*hook)()) {
  if (walking_) throw std::logic_error("a per-frame hook list was walked from inside its own walk");
  Settle();
  if (entries_.empty()) return;
  struct Guard {
    HookList& list;
    // Runs after a throwing hook too; otherwise the next walk would be refused.
    ~Guard() {
      list.walking_ = false;
      list.Settle();
    }
  } guard{*this};
  walking_ = true;
  walkLimit_ = entries_.back().index;
  std::size_t i = 0;
  while (i < entries_.size()) {
    // A copy, because a hook that adds a member may reallocate the array.
    const Entry e = entries_[i];
    if (e.index > walkLimit_) break;
    ++i;
    if (!e.component || !e.component->firstFrameDone_) continue;
    walkIndex_ = e.index;
    const std::uint64_t shifts = shifts_;
    (e.component->*hook)();
    if (shifts != shifts_)
      i = static_cast<std::size_t>(
          std::upper_bound(entries_.begin(), entries_.end(), e.index,
                           [](std::uint64_t v, const Entry& x) { return v < x.index; }) -
          entries_.begin());
  }
}

}  // namespace eng
