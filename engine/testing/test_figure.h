#pragma once
// A stand-in for the racer's model in animation tests and benchmarks: twelve bones under one root (hips,
// spine, chest, head, upper and lower arms and legs), each one unit above its parent and unrotated.
#include <string>
#include <vector>

namespace eng {

class GameObject;

/// The bones' paths under the root, parents before children ("Hips", "Hips/Spine", ...).
const std::vector<std::string>& TestFigureBonePaths();

/// Makes the figure in the active scene of the running engine.
GameObject* MakeTestFigure(const std::string& name = "Figure");

}  // namespace eng
