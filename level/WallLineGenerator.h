#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// One row of the end zone: two walls in three slots, with a random gap.
class WallLineGenerator : public KXBehaviour {
public:
    // Spacing of the three slots along z.
    static inline float OFFSET = 2.f;

    // Builds the row under the game's trash (called by EndLineGenerator).
    void Init();

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
