#pragma once

#include "game/KXBehaviour.h"

namespace Karvex {

// The coin counter. Arrives with the currency code; this is the operation the save data calls.
class CoinsDisplay : public KXBehaviour {
public:
    // Shows the saved coin count.
    void UpdateUI();

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);
};

} // namespace Karvex
