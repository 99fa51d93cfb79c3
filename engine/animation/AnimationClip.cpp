/*
 * Reads transform clips from JSON and writes their curves, sampled at a given time, onto an object
 * and its children. Parse is the gate shared by both halves: FromJson drops curves whose channel
 * name it refuses, and SampleAnimation runs it again to learn which vector and axis a curve
 * drives, so clips filled in by other code may hold names it skips. Reading keeps whatever is
 * usable and adds a line to the caller's error list for each rejected element. The result is null
 * only when the document is not an object.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/core/Transform.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <utility>

namespace engine {

namespace {

// The vector of a transform that a curve drives; together with the target it forms the key under
// which SampleAnimation gathers axes.
enum class Channel { Position, Scale, Euler };

// Splits at the last dot and wants exactly one character after it: "localPosition.y" has its dot
// at 13 and size 15, giving Position and axis 1. The axis is written before the group name is
// checked, so callers may use the outputs only when the result is true.
bool Parse(const std::string& property, Channel& channel, int& axis) {
    const auto dot = property.rfind('.');
    if (dot == std::string::npos || dot + 2 != property.size())
        return false;
    const std::string group = property.substr(0, dot);
    const char a = property[dot + 1];
    if (a < 'x' || a > 'z')
        return false;
    axis = a - 'x';
    if (group == "localPosition")
        channel = Channel::Position;
    else if (group == "localScale")
        channel = Channel::Scale;
    else if (group == "localEulerAngles")
        channel = Channel::Euler;
    else
        return false;
    return true;
}

} // namespace

bool AnimationClip::IsKnownProperty(const std::string& property) {
    Channel c;
    int axis;
    return Parse(property, c, axis);
}

// Time goes to the curves as given; wrapping or clamping it to the clip's length is up to the
// caller.
void AnimationClip::SampleAnimation(Transform& root, float time) const {
    // Channels of one vector are gathered and written once, so Euler angles are not re-read
    // from the rotation between axes.
    std::map<std::pair<Transform*, Channel>, Vector3> pending;
    for (const Curve& c : curves) {
        Channel channel;
        int axis;
        if (!Parse(c.property, channel, axis))
            continue;
        Transform* target = c.path.empty() ? &root : root.Find(c.path);
        if (target == nullptr)
            continue;
        auto [it, inserted] = pending.try_emplace({target, channel}, Vector3::Zero());
        // The first curve on a vector loads its present value, so axes without a curve keep
        // theirs: a clip with only localPosition.x leaves y and z alone.
        if (inserted)
            it->second = channel == Channel::Position ? target->localPosition()
                         : channel == Channel::Scale  ? target->localScale()
                                                      : target->localEulerAngles();
        // When two curves drive the same axis of the same target, the later one in the list wins.
        it->second[axis] = c.curve.Evaluate(time);
    }
    for (const auto& [key, value] : pending) {
        switch (key.second) {
        case Channel::Position:
            key.first->SetLocalPosition(value);
            break;
        case Channel::Scale:
            key.first->SetLocalScale(value);
            break;
        case Channel::Euler:
            key.first->SetLocalEulerAngles(value);
            break;
        }
    }
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j,
                                                       std::vector<std::string>& errors) {
    if (!j.is_object()) {
        errors.push_back("clip: must be a JSON object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = j.value("name", std::string());
    const std::string where = "clip '" + clip->name + "'";
    if (const auto it = j.find("length"); it != j.end()) {
        // A rejected length leaves the member's default of 1 s in place.
        if (it->is_number() && std::isfinite(it->get<float>()) && it->get<float>() > 0.f)
            clip->length = it->get<float>();
        else
            errors.push_back(where + ": \"length\" must be a finite number above 0; 1 s is used");
    }
    if (const auto it = j.find("wrapMode"); it != j.end()) {
        static const std::pair<const char*, WrapMode> kModes[] = {{"once", WrapMode::Once},
                                                                  {"loop", WrapMode::Loop},
                                                                  {"pingPong", WrapMode::PingPong},
                                                                  {"clampForever", WrapMode::ClampForever},
                                                                  {"default", WrapMode::Default}};
        bool found = false;
        // A value that is not text matches no entry and is reported like an unknown word; dump()
        // can print either kind.
        for (const auto& [text, mode] : kModes)
            if (it->is_string() && *it == text) {
                clip->wrapMode = mode;
                found = true;
            }
        if (!found)
            errors.push_back(where + ": unknown \"wrapMode\" " + it->dump() + "; once is used");
    }
    const auto curves = j.find("curves");
    // A clip without curves is accepted silently, while curves of the wrong type are reported;
    // both return a clip that animates nothing.
    if (curves != j.end() && !curves->is_array()) {
        errors.push_back(where + ": \"curves\" must be an array");
        return clip;
    }
    if (curves == j.end())
        return clip;
    for (size_t i = 0; i < curves->size(); ++i) {
        const auto& c = (*curves)[i];
        const std::string cw = where + ".curves[" + std::to_string(i) + "]";
        Curve curve;
        if (!c.is_object() || !c.contains("property") || !c["property"].is_string()) {
            errors.push_back(cw + ": needs a \"property\" text");
            continue;
        }
        curve.property = c["property"].get<std::string>();
        curve.path = c.value("path", std::string());
        if (!IsKnownProperty(curve.property)) {
            errors.push_back(cw + ": unknown property '" + curve.property + "'");
            continue;
        }
        const auto keys = c.find("keys");
        // The first malformed key clears this flag and ends both loops, and the whole curve is
        // then dropped instead of being played with a gap. An empty array passes.
        bool ok = keys != c.end() && keys->is_array();
        std::vector<Keyframe> frames;
        for (size_t k = 0; ok && k < keys->size(); ++k) {
            const auto& key = (*keys)[k];
            ok = key.is_array() && (key.size() == 2 || key.size() == 4);
            // Times and values must fit a float; an infinite tangent is how a key says "step".
            for (size_t n = 0; ok && n < key.size(); ++n)
                ok = key[n].is_number() && (n >= 2 || std::isfinite(key[n].get<float>()));
            if (ok)
                frames.push_back({key[0].get<float>(), key[1].get<float>(),
                                  key.size() == 4 ? key[2].get<float>() : 0.f,
                                  key.size() == 4 ? key[3].get<float>() : 0.f});
        }
        if (!ok) {
            errors.push_back(cw +
                             ": \"keys\" must be an array of [time, value] or [time, value, in, out] with "
                             "finite times and values");
            continue;
        }
        // Keys without tangents get the slopes of their neighbours (linear segments).
        for (size_t k = 0; k < frames.size(); ++k) {
            const auto& key = (*keys)[k];
            if (key.size() == 4)
                continue;
            // The strict time comparison avoids dividing by zero when two keys share a time; the
            // tangent then stays 0. With keys [0, -300] and [0.5, 0, 0, 0], the first gets an out
            // tangent of 300 / 0.5 = 600 and the second keeps its own zeros.
            if (k > 0 && frames[k].time > frames[k - 1].time)
                frames[k].inTangent =
                    (frames[k].value - frames[k - 1].value) / (frames[k].time - frames[k - 1].time);
            if (k + 1 < frames.size() && frames[k + 1].time > frames[k].time)
                frames[k].outTangent =
                    (frames[k + 1].value - frames[k].value) / (frames[k + 1].time - frames[k].time);
        }
        curve.curve = AnimationCurve(std::move(frames));
        clip->curves.push_back(std::move(curve));
    }
    return clip;
}

} // namespace engine
