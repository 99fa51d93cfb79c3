#pragma once

#include "engine/ui/TextBase.h"

namespace engine {

// The plain text element (the first text kind). Rich text is off unless turned on.
class Text final : public TextBase {
public:
    Text() = default;
    Text(const Text&) = default;
};

} // namespace engine
