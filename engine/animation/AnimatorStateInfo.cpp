/*
 * Compares names and tags with the snapshot's own strings, not its hashes.
 */
#include "engine/animation/AnimatorStateInfo.h"

namespace engine {

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    if (!valid)
        return false;
    if (stateName == name)
        return true;
    // The size test, 10 + 1 + 4 for "Base Layer.Idle", runs first to keep the indexing in range.
    return stateName.size() == layerName.size() + 1 + name.size() &&
           stateName.substr(0, layerName.size()) == layerName && stateName[layerName.size()] == '.' &&
           stateName.substr(layerName.size() + 1) == name;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    // An empty tag matches nothing, not even an untagged state.
    return valid && !tag.empty() && tagName == tag;
}

} // namespace engine
