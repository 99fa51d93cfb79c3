#pragma once

namespace Karvex::Corevane {

// How an inspector shows a field.
enum class KxFieldVisibility { Shown, ReadOnly, Hidden };

} // namespace Karvex::Corevane
