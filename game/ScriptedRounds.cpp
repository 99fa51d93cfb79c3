/*
 * Turns a list of step names into calls on the game, one at a time, through a chain of delayed
 * callbacks: each step arms the next only after it has run. Start arms the first link, RunNext
 * picks the action by comparing strings, and the helpers look up the object a step needs and log
 * an error when it is absent.
 */
#include "game/ScriptedRounds.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "game/CoinsDisplay.h"
#include "game/DataManager.h"
#include "game/Game.h"
#include "game/KeyLootFeedback.h"
#include "player/Cam.h"

namespace Karvex {

void ScriptedRounds::Start() {
    // An empty list arms nothing, so RunNext can index steps without a bounds check.
    if (!steps.empty())
        InvokeCallback(interval, [this] { RunNext(); });
}

void ScriptedRounds::RunNext() {
    // The index moves on before the step runs, so the check at the end looks at the following
    // step: with 3 steps the third call leaves _next at 3 and the chain stops.
    const std::string step = steps[_next++];
    Game* g = GAME.Get();
    if (g == nullptr) {
        engine::Log::Error("[Game] ScriptedRounds \"" + gameObject().name() + "\": no Game in the scene",
                           this);
        // Returning here also ends the chain, since the next callback is armed at the bottom; an
        // unknown step goes on.
        return;
    }
    if (step == "Play")
        g->StartRoundFromMenu();
    else if (step == "Win")
        g->Win();
    else if (step == "Die")
        g->SetState(Game::States::WillLose);
    else if (step == "Wasted")
        WastedLook();
    else if (step == "Home")
        g->RedirectToChooseTeam();
    else if (step == "Coin")
        ShowCoin(*g);
    else if (step == "Keys")
        ShowKeys();
    else if (step != "Wait")
        engine::Log::Error(
            "[Game] ScriptedRounds \"" + gameObject().name() + "\": unknown step \"" + step + "\"", this);
    if (_next < steps.size())
        InvokeCallback(interval, [this] { RunNext(); });
}

void ScriptedRounds::WastedLook() {
    if (!CAM) {
        engine::Log::Error("[Game] ScriptedRounds: \"Wasted\" needs a Cam in the scene", this);
        return;
    }
    CAM->Wasted();
}

void ScriptedRounds::ShowCoin(Game& g) {
    if (!g.coinUI) {
        engine::Log::Error("[Game] ScriptedRounds: \"Coin\" needs Game.coinUI", this);
        return;
    }
    g.coinUI->gameObject().SetActive(true);
    if (DATAMANAGER)
        DATAMANAGER->AddCoin();
}

void ScriptedRounds::ShowKeys() {
    KeyLootFeedback* strip = engine::FindFirstObjectByType<KeyLootFeedback>(true);
    if (!strip) {
        engine::Log::Error("[Game] ScriptedRounds: \"Keys\" needs a KeyLootFeedback in the scene", this);
        return;
    }
    // With 1 key held and 1 pending this plays 4; without a data manager it plays 2.
    strip->Play(DATAMANAGER ? DATAMANAGER->GetGoldenKeyCount() + DATAMANAGER->GetPendingGoldenKeyCount() + 2
                            : 2);
}

void ScriptedRounds::Register(engine::TypeRegistry& r) {
    r.Component<ScriptedRounds>("ScriptedRounds")
        .Field("steps", &ScriptedRounds::steps)
        .Field("interval", &ScriptedRounds::interval);
}

} // namespace Karvex
