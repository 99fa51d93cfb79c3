#include "engine/render/detail/LoadedModules.h"

#include <algorithm>
#include <dlfcn.h>
#include <link.h>

namespace engine::detail {

std::vector<std::string> LoadedModules() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

void KeepModulesLoadedSince(const std::vector<std::string>& before) {
    for (const std::string& name : LoadedModules()) {
        if (std::find(before.begin(), before.end(), name) != before.end())
            continue;
        // Loads nothing new: marks the mapped module as never unloaded (the handle is not closed).
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

} // namespace engine::detail
