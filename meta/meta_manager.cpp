/*
 * Reads the stored mark of the meta's first opening; with no current engine the meta counts as
 * never opened.
 */
#include "meta/meta_manager.h"

#include "engine/core/engine.h"
#include "engine/core/key_value_store.h"

bool MetaManager::Tutorial() {
  eng::Engine* engine = eng::Engine::Current();
  return !engine || engine->Store().GetInt(Key, 0) == 0;
}
