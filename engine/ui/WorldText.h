#pragma once

#include "engine/ui/TextBase.h"

namespace engine {

class TypeRegistry;

// A text label placed in the 3D world without a canvas (name tags, level numbers). Its size is in
// world units; each camera draws it in its 3D pass, in the plane of its transform and hidden by
// what stands in front, with the outline as offset copies.
class WorldText final : public TextBase {
public:
    WorldText() { richText_ = true; }

    // Declares the serialised fields; the module's registration calls it.
    static void Register(TypeRegistry& registry);
};

} // namespace engine
