#pragma once

#include "game/KXBehaviour.h"

#include <string>
#include <vector>

namespace Karvex {

class Game;

// Drives the game flow from a list of steps, one every `interval` seconds of game time, for
// headless runs that have no autopilot: "Play" (StartRoundFromMenu), "Win" (Game::Win), "Die"
// (the death path into WillLose), "Wasted" (the camera's death look), "Home" (RedirectToChooseTeam), "Coin"
// (shows the coin counter and adds a coin), "Keys" (slides in the golden-key strip with two more keys),
// "Wait" (nothing). An unknown step is logged and skipped. Only content made for such runs carries it; the
// shipped scene does not.
class ScriptedRounds : public KXBehaviour {
public:
    // The steps in order.
    std::vector<std::string> steps;
    // Seconds of game time before each step.
    float interval = 0.5f;

    void Start() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void RunNext();
    void ShowCoin(Game& g);
    void ShowKeys();
    void WastedLook();

    size_t _next = 0;
};

} // namespace Karvex
