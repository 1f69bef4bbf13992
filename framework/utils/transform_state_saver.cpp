/*
 * Copies a transform's local state and parent into fields and writes them back, whole or part by
 * part. Each access looks the transform up anew through Target, which logs the calling method's
 * name when nothing is left to act on.
 */
#include "framework/utils/transform_state_saver.h"

#include <string>

#include "engine/core/log.h"

namespace Kestrin::Utils {

eng::Transform* TransformStateSaver::Target(const char* function) const {
  eng::Transform* t = transform.Get();
  if (!t) eng::Log::Error(std::string("TransformStateSaver::") + function + ": the transform is gone");
  return t;
}

void TransformStateSaver::Save() {
  eng::Transform* t = Target("Save");
  // The earlier snapshot stays as it was when the transform is gone.
  if (!t) return;
  localPosition = t->GetLocalPosition();
  localRotation = t->GetLocalRotation();
  localScale = t->GetLocalScale();
  parent = t->GetParent();
}

void TransformStateSaver::Restore() {
  // Reparenting with the world pose kept recomputes the local values, so it has to precede the
  // three local writes or it would overwrite them.
  RestoreParent();
  RestoreLocalPosition();
  RestoreLocalRotation();
  RestoreScale();
}

void TransformStateSaver::RestoreParent() {
  if (eng::Transform* t = Target("RestoreParent")) t->SetParent(parent.Get(), true);
}

void TransformStateSaver::RestoreLocalPosition() {
  if (eng::Transform* t = Target("RestoreLocalPosition")) t->SetLocalPosition(localPosition);
}

void TransformStateSaver::RestoreLocalRotation() {
  if (eng::Transform* t = Target("RestoreLocalRotation")) t->SetLocalRotation(localRotation);
}

void TransformStateSaver::RestoreScale() {
  if (eng::Transform* t = Target("RestoreScale")) t->SetLocalScale(localScale);
}

}  // namespace Kestrin::Utils
