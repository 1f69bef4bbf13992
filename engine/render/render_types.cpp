/*
 * Makes the render components and assets known to the type registry, and adds a content check for
 * textures. Components and assets go through separate macros, so a new type needs the one that
 * fits its kind.
 */
#include "engine/assets/content_validation.h"
#include "engine/assets/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sky_gradient.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace eng {

void RegisterRenderTypes() {
  ENG_REGISTER_COMPONENT(ParticleSystem);
  ENG_REGISTER_COMPONENT(Camera);
  ENG_REGISTER_COMPONENT(SkyGradient);
  ENG_REGISTER_COMPONENT(MeshFilter);
  ENG_REGISTER_COMPONENT(MeshRenderer);
  ENG_REGISTER_COMPONENT(SkinnedMeshRenderer);
  ENG_REGISTER_COMPONENT(SpriteRenderer);
  ENG_REGISTER_ASSET(Material);
  ENG_REGISTER_ASSET(Texture2D);
  // Of the types registered here, only Texture2D brings its own check, passed as a function for
  // the validation to call.
  ContentValidation::AddAssetCheck<Texture2D>(&Texture2D::CheckContent);
  ENG_REGISTER_ASSET(Sprite);
}

}  // namespace eng
