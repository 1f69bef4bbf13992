#pragma once
// The tween engine in one include: eases, handles and the manager.
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_manager.h"
