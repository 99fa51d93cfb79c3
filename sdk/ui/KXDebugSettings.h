#pragma once

#include <cstddef>
#include <string>

namespace Karvex::Corevane {

// The settings debug window's access code. The configuration keeps it as a stored text, each
// character one code above the code's own, so the plain code appears neither in the binary nor
// as-is in the content.
class KXDebugSettings {
public:
    // Length of every access code.
    static constexpr size_t kAccessCodeLength = 9;

    // The code `stored` stands for (each character lowered by one); "" unless it has 9 characters.
    static std::string DecodeAccessCode(const std::string& stored);
};

} // namespace Karvex::Corevane
