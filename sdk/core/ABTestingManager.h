#pragma once

#include "sdk/core/BaseManager.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class TypeRegistry;
}

namespace Karvex::Corevane {

// Places the installation in one A/B sample, once, with equal chances among "control" and the
// configured samples, and answers whether the player is in a sample. A full sample name is the
// configured ABVersion, a hyphen and the trimmed sample ("1-music").
class ABTestingManager final : public BaseManager {
public:
    static constexpr int kExecutionOrder = -15;

    // The player's sample (drawn on first use).
    std::string GetPlayerSample();
    // Whether the player is in `name`. With includeOld, `name` is compared with everything after
    // the first hyphen of the player's sample (any ABVersion).
    bool IsPlayerSample(const std::string& name, bool includeOld = false);
    // Whether the player's sample has the current version and contains `part`.
    bool IsPlayerSampleContains(const std::string& part);
    // "<ABVersion>-<trimmed sample>", or the trimmed sample alone with allVersion.
    std::string ConvertSample(const std::string& sample, bool allVersion = false) const;
    // Full names of "control" and each configured sample; empty when none is configured.
    std::vector<std::string> GetABSamples() const;
    // The chance of one sample.
    float GetABPercent() const;
    // Draws and stores a sample unless one is stored.
    void GenerateSample();
    // Stores `sample`; nullopt deletes the stored one.
    void SetSample(const std::optional<std::string>& sample);
    // The stored sample ("" when absent).
    std::string GetSample() const;
    // True when a sample is stored (the empty one counts).
    bool IsSample() const;
    // The sample a draw of `r` (in [0, 1]) picks among `samples`.
    static std::string PickSample(const std::vector<std::string>& samples, float r);

    void Awake() override;
    void Start() override;

    // Declares the serialised fields; the module's registration calls it.
    static void Register(engine::TypeRegistry& registry);

private:
    std::optional<std::string> _sample;
    // Cached answers keyed by (includeOld, compared text).
    std::map<std::pair<bool, std::string>, bool> _results;
};

} // namespace Karvex::Corevane
