#include "engine/render/gl/gl_api.h"

namespace eng::gl {

#define ENG_GL_DEFINE(type, name) type name = nullptr;
ENG_GL_FUNCTIONS(ENG_GL_DEFINE)
#undef ENG_GL_DEFINE

const char* Load(ProcLoader loader) {
  // Only the first missing name is reported: one is enough to say the context is unusable.
#define ENG_GL_LOAD(type, name)                                 \
  name = reinterpret_cast<type>(loader("gl" #name));           \
  if (!name) return "gl" #name;
  ENG_GL_FUNCTIONS(ENG_GL_LOAD)
#undef ENG_GL_LOAD
  return nullptr;
}

}  // namespace eng::gl
