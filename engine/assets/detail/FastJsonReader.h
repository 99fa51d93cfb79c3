#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace engine::detail {

// Reads plain, well-formed JSON straight into `out`, with the value nlohmann's parser would give
// (same types, same doubles, same decoded strings). Returns false on anything it is not sure of -
// a syntax error, a repeated key, nesting past JsonDocument::kMaxDepth, a byte-order mark, a number
// too large for a double - and leaves `out` unspecified; the checked parser then decides and reports.
bool ReadJsonFast(std::string_view text, nlohmann::json& out);

} // namespace engine::detail
