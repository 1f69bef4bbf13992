#pragma once
// The player's key-value store: integers, floats and strings under string keys. Every change is kept
// at once (the back end decides how durable that is), unless it is made inside a write group: then the
// group's changes are kept together when it closes, or none of them.
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class StoreWriteGroup;

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual bool HasKey(std::string_view key) const = 0;
  /// The stored integer, or `fallback` when the key is missing or holds another type.
  virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  /// Flushes whatever the back end buffers; changes are already kept when the setters return.
  virtual void Save() {}

  /// True while a StoreWriteGroup is open on this store.
  bool InWriteGroup() const { return groupDepth_ > 0; }
  /// Whether the last outermost group to close kept its changes (true before any group): a caller that
  /// shows what it saved checks this after the group.
  bool LastWriteGroupKept() const { return lastGroupKept_; }

 protected:
  /// The outermost group opens: from now on changes wait for EndWriteGroup, and reads see them.
  virtual void BeginWriteGroup() = 0;
  /// The outermost group closes: `keep` keeps every change made since BeginWriteGroup, false drops
  /// every one of them. Must not throw: it runs from a destructor. A back end that cannot keep them after
  /// all calls FailWriteGroup.
  virtual void EndWriteGroup(bool keep) = 0;
  /// For back ends: a change of the open group could not be made, so the whole group is dropped.
  void FailWriteGroup() { groupFailed_ = true; }

 private:
  friend class StoreWriteGroup;
  int groupDepth_ = 0;
  bool groupFailed_ = false;
  bool lastGroupKept_ = true;
};

/// A scope whose changes to a store stand or fall together ("spend 300 coins and unlock skin 17"). They
/// are kept when the outermost group closes normally; none is kept when the process dies before that,
/// when one of them cannot be made, or when a group is left by an exception. A group opened while
/// another is open on the same store joins it, and a joined group that fails dooms the outer one.
/// Reads inside see the group's changes. Main thread only; the store must outlive the group.
class StoreWriteGroup {
 public:
  explicit StoreWriteGroup(KeyValueStore& store) : store_(store), exceptions_(std::uncaught_exceptions()) {
    if (store_.groupDepth_ == 0) {
      store_.groupFailed_ = false;
      store_.BeginWriteGroup();
    }
    ++store_.groupDepth_;
  }
  ~StoreWriteGroup() {
    if (std::uncaught_exceptions() > exceptions_) store_.groupFailed_ = true;
    if (--store_.groupDepth_ == 0) {
      store_.EndWriteGroup(!store_.groupFailed_);
      store_.lastGroupKept_ = !store_.groupFailed_;
    }
  }
  StoreWriteGroup(const StoreWriteGroup&) = delete;
  StoreWriteGroup& operator=(const StoreWriteGroup&) = delete;

 private:
  KeyValueStore& store_;
  int exceptions_;
};

/// In-memory store for tests and for a run whose store file could not be opened. A write group buffers
/// its changes and applies them when it closes.
class MemoryKeyValueStore : public KeyValueStore {
 public:
  using Value = std::variant<int, float, std::string>;

  bool HasKey(std::string_view key) const override { return Find(key) != nullptr; }
  int GetInt(std::string_view key, int fallback) const override { return Get<int>(key, fallback); }
  float GetFloat(std::string_view key, float fallback) const override { return Get<float>(key, fallback); }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    return Get<std::string>(key, std::string(fallback));
  }
  void SetInt(std::string_view key, int value) override { Put(key, value); }
  void SetFloat(std::string_view key, float value) override { Put(key, value); }
  void SetString(std::string_view key, std::string_view value) override { Put(key, std::string(value)); }
  void DeleteKey(std::string_view key) override {
    if (InWriteGroup()) {
      pending_[std::string(key)] = std::nullopt;
    } else if (auto it = values_.find(key); it != values_.end()) {
      values_.erase(it);
    }
  }
  void DeleteAll() override {
    if (InWriteGroup()) {
      pending_.clear();
      pendingDeleteAll_ = true;
    } else {
      values_.clear();
    }
  }
  /// The kept values: a change of an open write group shows here only once the group closes.
  const std::map<std::string, Value, std::less<>>& Values() const { return values_; }

 protected:
  void BeginWriteGroup() override {
    pending_.clear();
    pendingDeleteAll_ = false;
  }
  void EndWriteGroup(bool keep) override {
    if (keep) {
      if (pendingDeleteAll_) values_.clear();
      for (auto& [key, value] : pending_) {
        if (value) {
          values_[key] = std::move(*value);
        } else if (auto it = values_.find(key); it != values_.end()) {
          values_.erase(it);
        }
      }
    }
    BeginWriteGroup();
  }

 private:
  const Value* Find(std::string_view key) const {
    if (InWriteGroup()) {
      if (auto it = pending_.find(key); it != pending_.end()) return it->second ? &*it->second : nullptr;
      if (pendingDeleteAll_) return nullptr;
    }
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
  }
  template <class T>
  T Get(std::string_view key, T fallback) const {
    const Value* v = Find(key);
    if (!v) return fallback;
    if (auto* typed = std::get_if<T>(v)) return *typed;
    return fallback;
  }
  void Put(std::string_view key, Value value) {
    if (InWriteGroup()) {
      pending_[std::string(key)] = std::move(value);
    } else {
      values_[std::string(key)] = std::move(value);
    }
  }

  std::map<std::string, Value, std::less<>> values_;
  // The open group's changes: a value, or none for a deleted key; DeleteAll drops the kept values too.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  bool pendingDeleteAll_ = false;
};

}  // namespace eng
