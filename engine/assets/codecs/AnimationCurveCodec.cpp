/*
 * Turns a JSON list of keys into an AnimationCurve and back. Read parses each entry with ReadKey,
 * which passes every number through ReadPart and reports whether the key brought its own tangents.
 * Once all keys are known, a second pass fills the absent tangents from neighbouring keys, which
 * is why it can't be merged into the first. Write emits the four-number form, so computed tangents
 * become explicit after a round trip.
 */
#include "engine/assets/codecs/AnimationCurveCodec.h"

#include "engine/assets/codecs/FloatCodec.h"

#include <cmath>

namespace engine {

namespace {

float ReadPart(const nlohmann::json& value, JsonReader& reader, const char* name, bool finite) {
    auto scope = reader.Enter(name);
    float f = 0.f;
    // Tangents may be infinite (a step); the checks below say what each part takes.
    const bool outer = reader.acceptNonFinite;
    // The flag lives on the shared reader, so it is raised for this one number and put back on
    // both the normal and the throwing path. Left raised, it would let later fields take
    // infinities too.
    reader.acceptNonFinite = true;
    try {
        FieldCodec<float>::Read(f, value, reader);
    } catch (...) {
        reader.acceptNonFinite = outer;
        throw;
    }
    reader.acceptNonFinite = outer;
    if (finite && !std::isfinite(f))
        reader.Fail(std::string("a key's ") + name + " must be a finite number");
    // Reached with a NaN only for tangents: infinity passes here, NaN does not.
    if (std::isnan(f))
        reader.Fail(std::string("a key's ") + name + " must be a number");
    return f;
}

// One key; false when it leaves its tangents to the neighbours.
bool ReadKey(Keyframe& key, const nlohmann::json& value, JsonReader& reader) {
    if (value.is_array()) {
        if (value.size() != 2 && value.size() != 4)
            reader.Fail("expected a key as [time, value] or [time, value, inTangent, outTangent], got " +
                        JsonReader::Describe(value));
        key.time = ReadPart(value[0], reader, "time", true);
        key.value = ReadPart(value[1], reader, "value", true);
        if (value.size() == 2)
            return false;
        key.inTangent = ReadPart(value[2], reader, "inTangent", false);
        key.outTangent = ReadPart(value[3], reader, "outTangent", false);
        return true;
    }
    if (!value.is_object())
        reader.Fail("expected a key as [time, value, ...] or {\"time\", \"value\", ...}, got " +
                    JsonReader::Describe(value));
    for (const auto& [name, item] : value.items())
        if (name != "time" && name != "value" && name != "inTangent" && name != "outTangent")
            reader.Fail("unknown member '" + name + "' of a curve key");
    // This has to come before the lookups below, because operator[] on a const json object
    // requires the key to exist.
    if (!value.contains("time") || !value.contains("value"))
        reader.Fail("a curve key needs \"time\" and \"value\"");
    key.time = ReadPart(value["time"], reader, "time", true);
    key.value = ReadPart(value["value"], reader, "value", true);
    const bool in = value.contains("inTangent"), out = value.contains("outTangent");
    if (in != out)
        reader.Fail("a curve key gives both tangents or neither");
    if (!in)
        return false;
    key.inTangent = ReadPart(value["inTangent"], reader, "inTangent", false);
    key.outTangent = ReadPart(value["outTangent"], reader, "outTangent", false);
    return true;
}

} // namespace

void FieldCodec<AnimationCurve>::Read(AnimationCurve& out, const nlohmann::json& value, JsonReader& reader) {
    if (!value.is_array())
        reader.Fail("expected a curve as a list of keys, got " + JsonReader::Describe(value));
    std::vector<Keyframe> keys(value.size());
    std::vector<bool> tangents(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        auto scope = reader.EnterIndex(i);
        tangents[i] = ReadKey(keys[i], value[i], reader);
        // Equal times are allowed, so two keys can form a jump. Times are finite by now, so the
        // comparison can't be upset by NaN.
        if (i > 0 && keys[i].time < keys[i - 1].time)
            reader.Fail("curve keys must be in time order");
    }
    // Keys without tangents get the slopes of their neighbours (linear segments).
    for (size_t k = 0; k < keys.size(); ++k) {
        if (tangents[k])
            continue;
        // For keys (0, 0), (2, 1), (3, 3) the middle one gets inTangent 1 / 2 = 0.5 and outTangent
        // 2 / 1 = 2. The strict time test avoids dividing by zero at a jump; there, and at the
        // outer side of the first and last key, the tangent keeps its Keyframe default.
        if (k > 0 && keys[k].time > keys[k - 1].time)
            keys[k].inTangent = (keys[k].value - keys[k - 1].value) / (keys[k].time - keys[k - 1].time);
        if (k + 1 < keys.size() && keys[k + 1].time > keys[k].time)
            keys[k].outTangent = (keys[k + 1].value - keys[k].value) / (keys[k + 1].time - keys[k].time);
    }
    // Assigned only after every key has been read, so a failure above leaves the caller's curve as
    // it was.
    out = AnimationCurve(std::move(keys));
}

nlohmann::ordered_json FieldCodec<AnimationCurve>::Write(const AnimationCurve& value, JsonWriter&) {
    using detail::WriteFloat;
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const Keyframe& k : value.keys())
        out.push_back(
            {WriteFloat(k.time), WriteFloat(k.value), WriteFloat(k.inTangent), WriteFloat(k.outTangent)});
    return out;
}

} // namespace engine
