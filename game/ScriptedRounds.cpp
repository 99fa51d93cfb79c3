#include "game/ScriptedRounds.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "game/Game.h"

namespace Karvex {

void ScriptedRounds::Start() {
    if (!steps.empty())
        InvokeCallback(interval, [this] { RunNext(); });
}

void ScriptedRounds::RunNext() {
    const std::string step = steps[_next++];
    Game* g = GAME.Get();
    if (g == nullptr) {
        engine::Log::Error("[Game] ScriptedRounds \"" + gameObject().name() + "\": no Game in the scene",
                           this);
        return;
    }
    if (step == "Play")
        g->StartRoundFromMenu();
    else if (step == "Win")
        g->Win();
    else if (step == "Die")
        g->SetState(Game::States::WillLose);
    else if (step == "Home")
        g->RedirectToChooseTeam();
    else if (step != "Wait")
        engine::Log::Error(
            "[Game] ScriptedRounds \"" + gameObject().name() + "\": unknown step \"" + step + "\"", this);
    if (_next < steps.size())
        InvokeCallback(interval, [this] { RunNext(); });
}

void ScriptedRounds::Register(engine::TypeRegistry& r) {
    r.Component<ScriptedRounds>("ScriptedRounds")
        .Field("steps", &ScriptedRounds::steps)
        .Field("interval", &ScriptedRounds::interval);
}

} // namespace Karvex
