#pragma once

#include <stdexcept>
#include <string>

namespace Karvex {

// A call made when the object's state does not allow it.
class InvalidOperationException : public std::logic_error {
public:
    // what() is the message as given.
    explicit InvalidOperationException(const std::string& message) : std::logic_error(message) {}
};

} // namespace Karvex
