#pragma once

#include "engine/math/Color.h"
#include "game/KXBehaviour.h"

#include <string>
#include <vector>

namespace Karvex {

class AIController;
class ShootingBehaviour;

// The red-light mode: green (run) and red (freeze) phases of random length, a stop and restart
// schedule for every racer under this object, and the guards for whoever moves during red.
//
// Rules:
// - Green lasts T in [4, 7] s, red that draw / 1.5. Draws come in a fixed order: T, then one
//   per racer in list order. The timer runs only while the game is Playing.
// - A green stop drawn above T becomes T + 0.5 (the racer is still running at red and is shot);
//   a red restart drawn below T becomes T - 0.5 (it restarts during red and is shot).
// - Racers still moving at the start of red go to the guards round-robin; a racer restarting
//   during red goes to a random guard; the player touching the joystick in red is shot once.
// - Dead racers are dropped from the schedule and never handed to a guard again.
// - Updates before the racers, so a racer's toggle in a phase-change frame sees the new schedule.
class RedGreenLight : public KXBehaviour {
public:
    static constexpr int kExecutionOrder = -5;

    // Length T of the current phase and the time left in it.
    float _timeToChangeState = 0.f;
    float _currentTime = 0.f;
    // The current phase.
    bool _isGreen = false;
    // Racers that still follow a schedule, in hierarchy order.
    std::vector<engine::Ref<AIController>> aIs;
    // The guards.
    std::vector<engine::Ref<ShootingBehaviour>> shooters;
    // Phase text and light colours in green and in red.
    engine::Color defaultTextLightColor = engine::Color(0.2f, 1.f, 0.3f, 1.f);
    engine::Color altTextLightColor = engine::Color(1.f, 0.08f, 0.08f, 1.f);

    // Switches to the other phase and schedules the racers.
    void ChangeLightState();
    // Start of red: hands every racer still moving to the guards.
    void TryToKill();
    // A racer's pause toggle: shoots it when it started moving during red.
    void KillAI(AIController* ai);
    // Shoots the player when he holds the joystick and is alive.
    void TrykillPlayer();

    void Start() override;
    void Update() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void Schedule(AIController& ai, float t);
    void RemoveRacer(const AIController* ai);
    // False (and one logged error) when there is no guard to shoot with.
    bool HasShooters();
    bool _noShooterLogged = false;
};

} // namespace Karvex
