#pragma once

#include <string>

namespace engine {

// Whether the user falls under the GDPR consent rules, as the mediation SDK decides it.
enum class ConsentGeography { Unknown, Gdpr, Other };

// What the mediation SDK reports once it is ready.
struct MediationConfiguration {
    // Two-letter country code of the user ("US").
    std::string countryCode = "US";
    ConsentGeography consentGeography = ConsentGeography::Other;
};

} // namespace engine
