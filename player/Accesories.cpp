/*
 * Rolls a character's accessory anew each time the game enters Playing. The state handler hides
 * the whole list, then draws a number below the summed weights and turns it into an item.
 * Subscription lasts from waking to destruction and is undone on the game object stored when it
 * was made.
 */
#include "player/Accesories.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Random.h"

namespace Karvex {

int Accesories::TotalChance(const std::vector<Item>& list) {
    int total = 0;
    for (const Item& i : list)
        total += i.chance;
    return total;
}

// With chances 2 and 3, r from 0 to 2 gives the first item, 3 or 4 the second, and 6 gives
// nullptr. The pointer leads into the list, so it holds only while the list is unchanged.
const Item* Accesories::PickByWeight(const std::vector<Item>& list, int r) {
    int running = 0;
    for (const Item& i : list) {
        running += i.chance;
        if (running >= r)
            return &i;
    }
    return nullptr;
}

void Accesories::Awake() {
    KXBehaviour::Awake();
    if (GAME) {
        _subscribedTo = GAME.Get();
        _handler = GAME->onStateChanged.Add(this, &Accesories::OnStateChanged);
    }
}

void Accesories::OnDestroyNotQuitting() {
    if (_subscribedTo)
        _subscribedTo->onStateChanged.Remove(_handler);
}

void Accesories::OnStateChanged(Game::States state) {
    if (state != Game::States::Playing)
        return;
    // Hiding comes before the early returns below, so last run's item disappears even when nothing
    // new is rolled.
    for (const Item& i : items)
        if (i.item)
            i.item->SetActive(false);
    Game* g = GAME.Get();
    if (isPlayer || items.empty() || (g && (g->GetBonus(Game::Bonus::Armor) || g->videoMode)))
        return;
    const Item* pick = PickByWeight(items, engine::Random::Range(0, TotalChance(items)));
    if (pick && pick->item && engine::Random::Range(0, 7) == 0)
        pick->item->SetActive(true);
}

void Accesories::Register(engine::TypeRegistry& r) {
    r.Component<Accesories>("Accesories")
        .Field("isPlayer", &Accesories::isPlayer)
        .Field("items", &Accesories::items);
}

} // namespace Karvex
