#pragma once
// The render area's registration (part of eng::RegisterEngineTypes).

namespace eng {

/// ParticleSystem, Camera, SkyGradient, MeshFilter, MeshRenderer, SpriteRenderer; the assets Material,
/// Texture2D and Sprite. Calling again does nothing.
void RegisterRenderTypes();

}  // namespace eng
