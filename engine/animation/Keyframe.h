#pragma once

// The key is plain math data, shared with content loading.
#include "engine/math/Keyframe.h"
