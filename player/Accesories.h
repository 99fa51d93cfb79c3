#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/Game.h"
#include "game/KXBehaviour.h"
#include "player/Item.h"

#include <vector>

namespace Karvex {

// A crowd character's random accessory: when a run starts every item is hidden, then (unless the
// run has the armour bonus, the game is in video mode or this is the player) one item picked by
// weight is shown with probability 1/7.
class Accesories : public KXBehaviour {
public:
    // This is the player's: never shows an accessory.
    bool isPlayer = false;
    // The accessories with their weights.
    std::vector<Item> items;

    // The weighted pick for a draw `r` in 0..total-1: the first item whose running total of
    // chances reaches r (so the first wins at 0); nullptr for an empty list.
    static const Item* PickByWeight(const std::vector<Item>& items, int r);
    // Sum of the chances.
    static int TotalChance(const std::vector<Item>& items);

    void Awake() override;
    void OnDestroyNotQuitting() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void OnStateChanged(Game::States state);

    engine::Ref<Game> _subscribedTo;
    engine::HandlerId _handler = 0;
};

} // namespace Karvex
