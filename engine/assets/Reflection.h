#pragma once

// Everything a registration function or a loader of registered types needs: the registry, the
// field builder, the JSON conversions, Resources and the JSON utility.
#include "engine/assets/FieldCodec.h"
#include "engine/assets/JsonUtility.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/assets/TypeRegistry.h"
