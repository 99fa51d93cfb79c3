#pragma once

#include <string>
#include <vector>

namespace engine::detail {

// Paths of the shared objects mapped into the process now.
std::vector<std::string> LoadedModules();

// Keeps every module mapped now that `before` does not list mapped until the process exits.
// The GL driver SDL loads keeps allocations and threads for the process's life; unloaded with the
// last window, it would leave leak reports and crash traces that name no module.
void KeepModulesLoadedSince(const std::vector<std::string>& before);

} // namespace engine::detail
