#pragma once
// Everything in the engine's math library in one include.
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
