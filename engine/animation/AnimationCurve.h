#pragma once

// The curve is plain math data, shared with content loading.
#include "engine/math/AnimationCurve.h"
