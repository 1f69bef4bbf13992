#pragma once
// Objects that appear and vanish many times in a level are lent by a pool and given back rather than
// created and destroyed; they derive from PoolableElement to hear when that happens.
#include <cstddef>
#include <cstdint>

#include "framework/core/base.h"

namespace Kestrin {

class PoolsManager;

/// A pooled element. Only the pools call the hooks; game code retrieves and returns through PoolsManager.
class PoolableElement : public Core::Base {
 public:
  /// Called after the element is lent and active; connect to events here.
  virtual void Subscribe() {}
  /// Called first on return, while the element is still active.
  virtual void Unsubscribe() {}
  /// Called after Subscribe on every retrieve.
  virtual void OnRetrieved() {}
  /// Called after Unsubscribe on every return, before the element is deactivated.
  virtual void OnReturned() {}
  /// Whether PoolsManager::ReturnAllElements takes this type back; read from the templates at start-up.
  virtual bool IsReturnToPoolWithAllElements() const { return true; }

  /// Whether a pool has lent this element out and not had it back yet.
  bool IsLent() const { return lent_; }

 protected:
  PoolableElement() = default;

 private:
  friend class PoolsManager;
  // Which pool made the element (0: none) and whether it is out: the pool refuses returns that do not
  // match, so an element can never be handed to two owners.
  std::uint64_t poolId_ = 0;
  bool lent_ = false;
  bool returning_ = false;
  std::size_t activeSlot_ = 0;  // where the pool's lent list holds it, while lent
};

}  // namespace Kestrin
