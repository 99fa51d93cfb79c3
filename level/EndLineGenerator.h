#pragma once

#include "engine/math/Gradient.h"
#include "game/KXBehaviour.h"

namespace Karvex {

// Lays the end zone when it wakes: `nbWalls` numbered tiles ("X1"..) coloured along `gradient`,
// with a row of walls in front of each of the first six, all under the game's trash.
class EndLineGenerator : public KXBehaviour {
public:
    // Offset of the wall rows along z.
    static inline float OFFSET_Z = -0.8f;
    // Spacing of the wall rows along x; tiles sit at x + OFFSET_X * (8 + i / 2).
    static inline float OFFSET_X = 10.f;

    // Number of tiles.
    int nbWalls = 0;
    // Colour of tile i at i / nbWalls.
    engine::Gradient gradient;

    void Awake() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
