#pragma once

// Conversion between JSON and every field kind the registry supports. ReadValue and WriteValue
// (codecs/Codec.h) pick the kind's FieldCodec from the C++ type; a new kind is one header (and
// .cpp) in codecs/, listed here. Registered types only add their field tables.

#include "engine/assets/codecs/Codec.h"

#include "engine/assets/codecs/AnimationCurveCodec.h"
#include "engine/assets/codecs/AssetCodec.h"
#include "engine/assets/codecs/BoolCodec.h"
#include "engine/assets/codecs/ColorCodec.h"
#include "engine/assets/codecs/EnumCodec.h"
#include "engine/assets/codecs/FloatCodec.h"
#include "engine/assets/codecs/GradientCodec.h"
#include "engine/assets/codecs/IntegerCodec.h"
#include "engine/assets/codecs/ListCodec.h"
#include "engine/assets/codecs/MapCodec.h"
#include "engine/assets/codecs/QuaternionCodec.h"
#include "engine/assets/codecs/RecordCodec.h"
#include "engine/assets/codecs/RectCodec.h"
#include "engine/assets/codecs/RefCodec.h"
#include "engine/assets/codecs/StringCodec.h"
#include "engine/assets/codecs/Vector2Codec.h"
#include "engine/assets/codecs/Vector3Codec.h"
#include "engine/assets/codecs/Vector4Codec.h"
