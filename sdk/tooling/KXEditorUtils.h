#pragma once

#include <map>
#include <string>

namespace Karvex::Corevane {

// Editor-side data of the SDK. Nothing reads it at run time.
class KXEditorUtils {
public:
    // Custom values of the debug window, by name.
    static inline std::map<std::string, std::string> debugWindowCustomDatas;
};

} // namespace Karvex::Corevane
