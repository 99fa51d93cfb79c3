#pragma once

#include "engine/assets/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine::detail {

// JsonDocument::Parse through nlohmann's parser with every check and message; the reference the
// fast reader falls back to (benchmarks and tests call it directly to compare the two).
nlohmann::json ParseCheckedJson(std::string_view text, const std::string& file, JsonDocument::Shape shape);

} // namespace engine::detail
