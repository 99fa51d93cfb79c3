#pragma once

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Script.h"

#include <string>
#include <vector>

namespace engine::testing {

// Journal shared by the probe scripts of one test.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

// Records every lifecycle callback as "<label>.<Callback>".
class Probe : public Script {
public:
    explicit Probe(std::string label = "probe") : label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { ++lateUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }

    void Note(const char* what) { Journal().push_back(label_ + "." + what); }
    const std::string& label() const { return label_; }

    int updates = 0;
    int fixedUpdates = 0;
    int lateUpdates = 0;

private:
    friend void SerialiseTestScripts();
    std::string label_;
};

// Core has no type registry: sets the clone hook the way registering T's `members` would.
template <class T, class... M> void SerialiseFields(M T::*... members) {
    ComponentType::Of<T>().copySerialised = [=](Component& target, const Component& source) {
        ((static_cast<T&>(target).*members = static_cast<const T&>(source).*members), ...);
    };
}

// The probe's label is its one serialised field; its counters are runtime state.
inline void SerialiseTestScripts() {
    SerialiseFields<Probe>(&Probe::label_);
}

// Execution-order variants of Probe.
template <int Order> class OrderedProbe : public Probe {
public:
    static constexpr int kExecutionOrder = Order;
    using Probe::Probe;
};

// A script without any per-frame callback.
class Idle : public Script {
public:
    void Awake() override { ++wakes; }
    int wakes = 0;
};

} // namespace engine::testing
