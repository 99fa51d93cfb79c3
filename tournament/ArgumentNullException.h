#pragma once

#include <stdexcept>
#include <string>

namespace Karvex {

// A required argument was missing; paramName() names it.
class ArgumentNullException : public std::invalid_argument {
public:
    // Message "Value cannot be null. (Parameter '<name>')".
    explicit ArgumentNullException(std::string paramName)
        : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"),
          paramName_(std::move(paramName)) {}

    // The missing parameter's name.
    const std::string& paramName() const { return paramName_; }

private:
    std::string paramName_;
};

} // namespace Karvex
