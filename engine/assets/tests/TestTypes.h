/*
 * Sample types for the asset tests, along with the function that registers them for reflection.
 * They cover enums, flags, nested records, containers, asset pointers, object references, accessor
 * properties and inherited fields. RegisterTestTypes ties each member to the name documents use
 * for it, so a new member stays unknown to the registry until it is added there too. Types are
 * registered before the ones that refer to them, such as Notification before Settings and Probe
 * before Linker.
 */
#pragma once

#include "engine/assets/AudioClip.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Script.h"

#include <map>
#include <string>
#include <vector>

namespace assets_test {

// The gap before 5 makes Furious differ from its place in the list, so mixing up value and index
// shows.
enum class Mood { Calm = 0, Angry = 1, Furious = 5 };
// Each value is a separate bit, so they combine: kLoad | kVerbose is 5.
enum Category { kNone = 0, kLoad = 1, kRequests = 2, kVerbose = 4 };

struct Notification {
    std::string key;
    int minutes = 0;
    bool optionAlert = true;
};

// A record touching every plain field kind.
struct Settings {
    bool flag = false;
    // A non-zero default lets a field that was left out be told from one set to 0.
    int count = 7;
    int64_t big = 0;
    uint32_t version = 1;
    float speed = 1.5f;
    double precise = 0.25;
    std::string label = "none";
    Mood mood = Mood::Calm;
    Category logs = kNone;
    engine::Vector2 v2{1.f, 2.f};
    engine::Vector3 v3{0.f, 0.f, 0.f};
    engine::Vector4 v4{0.f, 0.f, 0.f, 0.f};
    engine::Quaternion rotation = engine::Quaternion::Identity();
    engine::Color tint = engine::Color::White();
    engine::Rect area{0.f, 0.f, 1.f, 1.f};
    std::vector<int> numbers;
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so
    // code written for other vectors may not fit it.
    std::vector<bool> switches;
    std::vector<Notification> notifications;
    std::map<std::string, double> revenue;
    Notification single;
    float limit = 0.f;

    float Scale() const { return scale_; }
    // Negative values are stored as 0, so -2 reads back as 0.
    void SetScale(float s) { scale_ = s < 0.f ? 0.f : s; }

private:
    // Private, so it is registered as a property through Scale and SetScale instead of as a field.
    float scale_ = 1.f;
};

// A data asset that knows its name and refers to other assets.
struct ConfigAsset : engine::Asset {
    float interval = 20.f;
    bool sound = false;
    std::shared_ptr<engine::TextAsset> notes;
    // Refers to its own type, so configs can form chains.
    std::shared_ptr<ConfigAsset> fallback;
};

// Records what happened at wake, to check that references resolved before any wake ran.
class Probe : public engine::Script {
public:
    float speed = 1.f;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Transform> anchor;
    std::vector<engine::Ref<engine::GameObject>> others;
    std::shared_ptr<engine::TextAsset> text;

    bool targetSeenAtWake = false;
    int wakes = 0;
    // Shared by all probes and not reset here, so a count carries over from one test to the next
    // unless the test resets it.
    static inline int totalWakes = 0;

    void Awake() override {
        ++wakes;
        ++totalWakes;
        // Keeps the state seen by the latest wake; it stays false if the target was not resolved
        // by then.
        targetSeenAtWake = static_cast<bool>(target);
    }
};

// A second component type that refers to a Probe.
class Linker : public engine::Behaviour {
public:
    engine::Ref<Probe> probe;
    // Typed as the base class, so it can refer to a component of whatever type.
    engine::Ref<engine::Component> any;
};

// An abstract base whose fields a concrete component takes over.
class Shape : public engine::Behaviour {
public:
    int sides = 0;
    virtual int Corners() const = 0;
};

// Corners returns the inherited sides, so a loaded value of 4 comes back through the virtual call
// only if the base field was filled.
class Square : public Shape {
public:
    float size = 1.f;
    int Corners() const override { return sides; }
};

inline void RegisterTestTypes(engine::TypeRegistry& r) {
    r.Component<Shape>("Shape").Field("sides", &Shape::sides);
    r.Component<Square>("Square").Base<Shape>().Field("size", &Square::size);
    r.Enum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}, {"Furious", Mood::Furious}});
    r.Flags<Category>("Category",
                      {{"None", kNone}, {"Load", kLoad}, {"Requests", kRequests}, {"Verbose", kVerbose}});
    r.Record<Notification>("Notification")
        .Field("key", &Notification::key)
        .Field("minutes", &Notification::minutes)
        .Field("optionAlert", &Notification::optionAlert);
    // Speed carries extra metadata with its name, limit is followed by AcceptNonFinite, and scale
    // goes through its setter, which clamps negative input.
    r.Record<Settings>("Settings")
        .Field("flag", &Settings::flag)
        .Field("count", &Settings::count)
        .Field("big", &Settings::big)
        .Field("version", &Settings::version)
        .Field("speed", &Settings::speed, {{"readOnly", "true"}})
        .Field("precise", &Settings::precise)
        .Field("label", &Settings::label)
        .Field("mood", &Settings::mood)
        .Field("logs", &Settings::logs)
        .Field("v2", &Settings::v2)
        .Field("v3", &Settings::v3)
        .Field("v4", &Settings::v4)
        .Field("rotation", &Settings::rotation)
        .Field("tint", &Settings::tint)
        .Field("area", &Settings::area)
        .Field("numbers", &Settings::numbers)
        .Field("switches", &Settings::switches)
        .Field("notifications", &Settings::notifications)
        .Field("revenue", &Settings::revenue)
        .Field("single", &Settings::single)
        .Field("limit", &Settings::limit)
        .AcceptNonFinite()
        .Property("scale", &Settings::Scale, &Settings::SetScale);
    r.Record<ConfigAsset>("ConfigAsset")
        .Field("interval", &ConfigAsset::interval)
        .Field("sound", &ConfigAsset::sound)
        .Field("notes", &ConfigAsset::notes)
        .Field("fallback", &ConfigAsset::fallback);
    r.Component<Probe>("Probe")
        .Field("speed", &Probe::speed)
        .Field("target", &Probe::target)
        .Field("anchor", &Probe::anchor)
        .Field("others", &Probe::others)
        .Field("text", &Probe::text);
    r.Component<Linker>("Linker").Field("probe", &Linker::probe).Field("any", &Linker::any);
}

} // namespace assets_test
