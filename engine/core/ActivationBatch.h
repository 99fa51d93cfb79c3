#pragma once

namespace engine {

// Defers the wakes of everything created or activated while it lives, then runs them sorted by
// execution order (per component Awake then OnEnable) when it ends. Batches nest: the outermost
// one runs them. Scene loads and Instantiate open one; loaders building many objects use it so
// that no object wakes before the whole document exists.
class ActivationBatch {
public:
    ActivationBatch();
    ~ActivationBatch();
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;

    // Runs the deferred wakes now (the destructor does nothing afterwards).
    void Commit();

private:
    bool committed_ = false;
};

} // namespace engine
