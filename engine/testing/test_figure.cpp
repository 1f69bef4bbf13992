/*
 * Builds the figure from a fixed list of paths, creating each bone and hanging it under the object
 * found at its path minus the last name. That lookup needs the parent to exist already, so a new
 * bone must be listed after its parent.
 */
#include "engine/testing/test_figure.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace eng {

const std::vector<std::string>& TestFigureBonePaths() {
  static const std::vector<std::string> paths{
      "Hips",
      "Hips/Spine",
      "Hips/Spine/Chest",
      "Hips/Spine/Chest/Head",
      "Hips/Spine/Chest/ArmL",
      "Hips/Spine/Chest/ArmL/ForearmL",
      "Hips/Spine/Chest/ArmR",
      "Hips/Spine/Chest/ArmR/ForearmR",
      "Hips/LegL",
      "Hips/LegL/ShinL",
      "Hips/LegR",
      "Hips/LegR/ShinR",
  };
  return paths;
}

GameObject* MakeTestFigure(const std::string& name) {
  GameObject* root = CreateGameObject(name);
  for (const std::string& path : TestFigureBonePaths()) {
    const auto slash = path.rfind('/');
    // "Hips/Spine" splits into parent path "Hips" and bone name "Spine"; a path with no slash
    // hangs from the root.
    Transform* parent =
        slash == std::string::npos ? root->GetTransform() : root->GetTransform()->Find(path.substr(0, slash));
    GameObject* bone = CreateGameObject(path.substr(slash == std::string::npos ? 0 : slash + 1));
    bone->GetTransform()->SetParent(parent, false);
    bone->GetTransform()->SetLocalPosition({0, 1, 0});
  }
  return root;
}

}  // namespace eng
