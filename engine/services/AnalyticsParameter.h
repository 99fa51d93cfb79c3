#pragma once

#include <string>
#include <variant>

namespace engine {

// One named parameter of an analytics event: text, a whole number or a double.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, long long, double> value;
};

} // namespace engine
