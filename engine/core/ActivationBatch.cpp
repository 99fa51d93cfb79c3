/*
 * Opens a batch on the current world and closes it at most once, from Commit or the destructor.
 */
#include "engine/core/ActivationBatch.h"

#include "engine/core/detail/World.h"

namespace engine {

ActivationBatch::ActivationBatch() {
    if (auto* w = detail::CurrentWorld())
        w->OpenBatch();
    else
        committed_ = true;
}

ActivationBatch::~ActivationBatch() {
    Commit();
}

void ActivationBatch::Commit() {
    if (committed_)
        return;
    // Set before CloseBatch, so a nested Commit call returns at once.
    committed_ = true;
    if (auto* w = detail::CurrentWorld())
        w->CloseBatch(true);
}

} // namespace engine
