/*
 * Draws the installation's A/B sample once, stores it through KXDataManager and answers membership
 * questions about it. The questions all go through GetPlayerSample, which draws on first use and
 * then keeps the result in _sample for the life of the object. A forced sample replaces that
 * cached value only, and the stored draw stays untouched. Without a configuration the version
 * counts as 1 and there are no samples to draw from.
 */
#include "sdk/core/ABTestingManager.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "sdk/core/KXManager.h"
#include "sdk/storage/KXDataManager.h"

namespace Karvex::Corevane {

namespace {

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n\f\v");
    // Text of nothing but white space has to leave here, as substr would throw with npos as its
    // start.
    if (first == std::string::npos)
        return "";
    const auto last = s.find_last_not_of(" \t\r\n\f\v");
    // For " music\n" first is 1 and last is 5, which gives 5 characters: "music".
    return s.substr(first, last - first + 1);
}

const KXConfig* Config() {
    KXManager* kx = KXManager::instance.Get();
    return kx ? kx->kxConfig.get() : nullptr;
}

} // namespace

void ABTestingManager::Awake() {
    if (KXManager* kx = kxManager())
        kx->abTestingManager = this;
}

void ABTestingManager::Start() {
    const KXConfig* config = Config();
    // Building the log line calls GetPlayerSample, so with the log on the sample is drawn and
    // stored at start.
    if (config && config->ABDebugLog)
        engine::Log::Info("[AB Testing] : " + GetPlayerSample());
}

std::string ABTestingManager::ConvertSample(const std::string& sample, bool allVersion) const {
    if (allVersion)
        return Trim(sample);
    const KXConfig* config = Config();
    const unsigned version = config ? config->ABVersion : 1u;
    // With ABVersion 2, " music " becomes "2-music".
    return std::to_string(version) + "-" + Trim(sample);
}

std::vector<std::string> ABTestingManager::GetABSamples() const {
    std::vector<std::string> out;
    const KXConfig* config = Config();
    // "control" alone makes no test, so without configured samples the list is empty rather than
    // holding one name.
    if (!config || config->ABSamples.empty())
        return out;
    out.push_back(ConvertSample("control"));
    for (const auto& s : config->ABSamples)
        out.push_back(ConvertSample(s));
    return out;
}

float ABTestingManager::GetABPercent() const {
    const auto n = GetABSamples().size();
    // Two configured samples plus "control" make three names, so the chance is 1/3.
    return n == 0 ? 0.f : 1.f / static_cast<float>(n);
}

std::string ABTestingManager::PickSample(const std::vector<std::string>& samples, float r) {
    if (samples.empty())
        return "";
    // Cuts 0 to 1 into equal parts, one for each sample. With three samples and r = 0.5 the first
    // bound, 0.333, is too low and the second, 0.667, is above r, so the second sample is picked.
    const float p = 1.f / static_cast<float>(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        if (r < p * static_cast<float>(i + 1))
            return samples[i];
    // The engine's draw includes 1 (and rounding can reach the top): that is the last group.
    return samples.back();
}

void ABTestingManager::GenerateSample() {
    if (IsSample())
        return;
    // An empty pick is stored too and then counts as a sample, so an installation that first ran
    // without configured samples is not drawn later unless SetSample(nullopt) deletes it.
    SetSample(PickSample(GetABSamples(), engine::Random::Value()));
}

void ABTestingManager::SetSample(const std::optional<std::string>& sample) {
    if (sample)
        KXDataManager::SetPlayerSample(*sample);
    else if (KXDataManager::HasPlayerSample())
        KXDataManager::DeletePlayerSample();
}

std::string ABTestingManager::GetSample() const {
    return KXDataManager::GetPlayerSample();
}

bool ABTestingManager::IsSample() const {
    return KXDataManager::HasPlayerSample();
}

std::string ABTestingManager::GetPlayerSample() {
    if (_sample)
        return *_sample;
    // The draw is made and stored before the forced sample is looked at, so once the forcing is
    // removed, the next run finds the real sample again.
    GenerateSample();
    _sample = GetSample();
    const KXConfig* config = Config();
    if ((engine::Application::IsDebugBuild() || engine::Application::IsEditor()) && config &&
        !config->ABForcedSample.empty())
        _sample = ConvertSample(config->ABForcedSample);
    return *_sample;
}

bool ABTestingManager::IsPlayerSample(const std::string& name, bool includeOld) {
    const std::string compared = includeOld ? name : ConvertSample(name);
    // The flag is part of the key because the same text means different things: "1-music" is a
    // full name without includeOld, but the part after the hyphen with it.
    const auto cacheKey = std::make_pair(includeOld, compared);
    if (auto it = _results.find(cacheKey); it != _results.end())
        return it->second;
    const std::string player = GetPlayerSample();
    bool result = false;
    if (!includeOld) {
        result = player == compared;
    } else {
        // Everything after the first hyphen, so "1-sound-only" matches "sound-only".
        const auto dash = player.find('-');
        // A sample without a hyphen, such as the empty one, matches nothing here.
        result = dash != std::string::npos && player.substr(dash + 1) == compared;
    }
    // Caching holds because _sample does not change once it is set.
    _results[cacheKey] = result;
    return result;
}

bool ABTestingManager::IsPlayerSampleContains(const std::string& part) {
    const std::string player = GetPlayerSample();
    const KXConfig* config = Config();
    const std::string prefix = std::to_string(config ? config->ABVersion : 1u) + "-";
    // rfind with position 0 tests only the start, and the hyphen in the prefix keeps version 1
    // from matching "10-music". The part is searched in the whole name, prefix included.
    return player.rfind(prefix, 0) == 0 && player.find(part) != std::string::npos;
}

void ABTestingManager::Register(engine::TypeRegistry& r) {
    r.Component<ABTestingManager>("ABTestingManager");
}

} // namespace Karvex::Corevane
