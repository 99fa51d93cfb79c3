/*
 * Turns an RTTI name into a readable one without its leading namespaces.
 */
#include "engine/core/ComponentType.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine::detail {

std::string ReadableTypeName(const std::type_info& info) {
    int status = 0;
    // __cxa_demangle returns malloc memory, hence std::free as deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : info.name();
    // Drop namespaces outside template arguments: "Karvex::Game" -> "Game".
    int depth = 0;
    // Start of the kept part: "a::B<c::D>" gives "B<c::D>", as the inner "::" sits at depth 1.
    size_t cut = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')
            cut = i + 2;
    }
    return name.substr(cut);
}

} // namespace engine::detail
