/*
 * Recovers the plain access code by character shift, so that "BCDEFGHIJ" comes out as "ABCDEFGHI".
 */
#include "sdk/ui/KXDebugSettings.h"

namespace Karvex::Corevane {

std::string KXDebugSettings::DecodeAccessCode(const std::string& stored) {
    if (stored.size() != kAccessCodeLength)
        return "";
    std::string code = stored;
    for (char& c : code)
        c = static_cast<char>(c - 1);
    return code;
}

} // namespace Karvex::Corevane
