#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ScopedLogCapture.h"
#include "engine/core/Script.h"
#include "engine/services/AppServices.h"
#include "engine/services/DesktopAdvertisingId.h"
#include "engine/services/FakeMediation.h"
#include "engine/services/RecordingAnalytics.h"
#include "engine/services/RecordingAttribution.h"
#include "engine/services/RecordingInSceneAds.h"
#include "engine/services/RecordingSocial.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace engine;

// Notes its start, nothing else.
class Starter : public Script {
public:
    bool started = false;
    void Start() override { started = true; }
};

// Asks a stand-in as it wakes, as the SDK's managers do, and notes at the answer whether it and
// its neighbour had started by then.
class Asker : public Starter {
public:
    using Answered = std::function<void()>;
    std::function<void(AppServices&, Answered)> ask;
    Ref<Starter> neighbour;
    int answers = 0;
    bool startedFirst = true;

    void Awake() override {
        ask(*AppServices::Current(), [this] {
            ++answers;
            startedFirst = startedFirst && started && neighbour && neighbour->started;
        });
    }
};

// Makes the pair at a chosen moment of one frame.
class Maker : public Script {
public:
    enum class When { Update, FixedUpdate, LateUpdate };
    When when = When::Update;
    std::function<void()> make;
    void Update() override { Run(When::Update); }
    void FixedUpdate() override { Run(When::FixedUpdate); }
    void LateUpdate() override { Run(When::LateUpdate); }

private:
    void Run(When now) {
        if (now == when && make)
            std::exchange(make, nullptr)();
    }
};

struct Ask {
    const char* name;
    std::function<void(AppServices&, Asker::Answered)> call;
};

// Every stand-in that answers later, each asked for something it answers without delay.
std::vector<Ask> Asks() {
    return {
        {"mediation ready",
         [](AppServices& s, Asker::Answered done) {
             s.mediation().initialized.Add([done](const MediationConfiguration&) { done(); });
             s.mediation().Initialize();
         }},
        {"interstitial loaded",
         [](AppServices& s, Asker::Answered done) {
             s.mediation().interstitial.loaded.Add([done](const AdInfo&) { done(); });
             s.mediation().LoadInterstitial("inter");
         }},
        {"consent flow",
         [](AppServices& s, Asker::Answered done) {
             s.mediation().ShowConsentFlowForExistingUser([done](std::optional<std::string>) { done(); });
         }},
        {"analytics dependencies",
         [](AppServices& s, Asker::Answered done) {
             s.analytics().CheckAndFixDependencies([done](DependencyStatus) { done(); });
         }},
        {"attribution deeplink",
         [](AppServices& s, Asker::Answered done) {
             s.attribution().GetDeferredDeeplink(
                 [done](const std::map<std::string, std::string>&) { done(); });
         }},
        {"social init", [](AppServices& s, Asker::Answered done) { s.social().Init(done, {}); }},
        {"in-scene ads init",
         [](AppServices& s, Asker::Answered done) { s.inSceneAds().Init([done](bool) { done(); }); }},
        {"advertising id",
         [](AppServices& s, Asker::Answered done) {
             s.advertisingId().RequestAdvertisingId([done](const std::string&) { done(); });
         }},
    };
}

// A fresh engine over the stand-ins with frames of one fixed step each.
struct StandIns {
    ScopedLogCapture log;
    Engine engine{[] {
        EngineOptions o;
        o.frameDelta = 0.02;
        return o;
    }()};
    StandIns() {
        AppServices& services = AppServices::Of(engine);
        auto mediation = std::make_unique<FakeMediation>();
        mediation->readyDelay = 0.f; // ready on the very first frame
        services.SetMediation(std::move(mediation));
        services.SetAnalytics(std::make_unique<RecordingAnalytics>());
        services.SetAttribution(std::make_unique<RecordingAttribution>());
        services.SetSocial(std::make_unique<RecordingSocial>());
        services.SetInSceneAds(std::make_unique<RecordingInSceneAds>());
        services.SetAdvertisingId(std::make_unique<DesktopAdvertisingId>());
    }
};

// The neighbour first, then the asker: both exist when the call is made.
Asker* MakePair(const Ask& ask) {
    Starter* neighbour = GameObject::Create("Neighbour")->AddComponent<Starter>();
    GameObject* go = GameObject::Create("Asker");
    go->SetActive(false);
    auto* asker = go->AddComponent<Asker>();
    asker->ask = ask.call;
    asker->neighbour = neighbour;
    go->SetActive(true);
    return asker;
}

// An answer owed to a script that has not started yet would find it half made (a launch not yet
// counted, a countdown not yet set): none comes before the starts of what existed at the call.
TEST(AnswerOrderTest, NoAnswerComesBeforeTheStartsOfWhatExistedAtTheCall) {
    struct Moment {
        const char* name;
        std::optional<Maker::When> when; // none: before the first frame
    };
    const Moment moments[] = {
        {"before the first frame", std::nullopt},
        {"in an update", Maker::When::Update},
        {"in a fixed step", Maker::When::FixedUpdate},
        {"in a late update", Maker::When::LateUpdate},
    };
    for (const Moment& m : moments) {
        for (const Ask& ask : Asks()) {
            SCOPED_TRACE(std::string(m.name) + ", " + ask.name);
            StandIns run;
            Ref<Asker> asker;
            if (!m.when) {
                asker = MakePair(ask);
            } else {
                auto* maker = GameObject::Create("Maker")->AddComponent<Maker>();
                maker->when = *m.when;
                maker->make = [&] { asker = MakePair(ask); };
                run.engine.RunFrames(3);
                ASSERT_TRUE(asker);
            }
            run.engine.RunFrames(3);
            ASSERT_TRUE(asker);
            EXPECT_EQ(asker->answers, 1);
            EXPECT_TRUE(asker->startedFirst);
        }
    }
}

} // namespace
