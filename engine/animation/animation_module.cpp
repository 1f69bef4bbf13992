/*
 * Keeps the enabled animators of an engine in creation order and updates them once per Frame
 * stage. While the update walks the list, animators that leave are nulled and new ones wait in a
 * second list; when the walk ends, also by an exception, both changes are settled.
 */
#include "engine/animation/animation_module.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"

namespace eng {

namespace {
// Needs a sorted list without nulls, since the comparison dereferences its entries. Adding index 5
// to 3 and 8 puts it between them.
void InsertByCreation(std::vector<Animator*>& list, Animator* animator) {
  const auto at = std::lower_bound(list.begin(), list.end(), animator, [](const Animator* a, const Animator* b) {
    return a->CreationIndex() < b->CreationIndex();
  });
  list.insert(at, animator);
}
}  // namespace

std::vector<StageEntry> AnimationModule::StageEntries() {
  return {{EngineStage::Frame, module_order::kAnimators, [this] { UpdateAll(); }}};
}

void AnimationModule::Register(Animator& animator) {
  // Both lists are searched, so registering twice does not lead to two updates per frame.
  if (std::find(animators_.begin(), animators_.end(), &animator) != animators_.end()) return;
  if (std::find(joining_.begin(), joining_.end(), &animator) != joining_.end()) return;
  if (updating_) {
    joining_.push_back(&animator);
  } else {
    InsertByCreation(animators_, &animator);
  }
}

void AnimationModule::Unregister(Animator& animator) {
  // The waiting list is not being walked, so it can be erased from at any time.
  std::erase(joining_, &animator);
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  if (updating_) {
    *it = nullptr;
  } else {
    animators_.erase(it);
  }
}

std::size_t AnimationModule::Count() const {
  return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; })) +
         joining_.size();
}

AnimationModule* AnimationModule::OfCurrentEngine(bool create) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  return create ? &engine->EnsureModule<AnimationModule>() : engine->FindModule<AnimationModule>();
}

void AnimationModule::UpdateAll() {
  const TimeState& time = GetEngine()->GetTime();
  // Settles the list afterwards, also when an event handler throws.
  struct Settle {
    AnimationModule& module;
    ~Settle() {
      module.updating_ = false;
      // The nulls must go before the insertions, which compare entries through their pointers.
      std::erase(module.animators_, nullptr);
      for (Animator* animator : module.joining_) InsertByCreation(module.animators_, animator);
      module.joining_.clear();
    }
  } settle{*this};
  updating_ = true;
  // By index: an event may unregister animators (nulled, not erased) or register new ones (joining_).
  for (std::size_t i = 0; i < animators_.size(); ++i) {
    Animator* animator = animators_[i];
    if (!animator) continue;
    animator->Update(animator->GetUpdateMode() == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime
                                                                                   : time.deltaTime);
  }
}

}  // namespace eng
