/*
 * Looks up every listed OpenGL function by name and hands the table over only when none is
 * missing.
 */
#include "engine/render/detail/GlFunctions.h"

namespace engine::detail {

GlFunctions boundGl;

bool BindGlFunctions(const GlLookup& lookup, GlFunctions& out, std::string& error) {
    // Filled apart from `out`, so a failed bind cannot leave a half-replaced table.
    GlFunctions bound;
    std::string missing;
// The member's name supplies the string: Clear looks up "glClear", and misses are joined with
// commas.
#define KX_GL_BIND(member, type)                                                                             \
    bound.member = reinterpret_cast<type>(lookup("gl" #member));                                             \
    if (!bound.member)                                                                                       \
        missing += (missing.empty() ? "gl" : ", gl") + std::string(#member);
    KX_GL_FUNCTIONS(KX_GL_BIND)
#undef KX_GL_BIND
    if (!missing.empty()) {
        error = "the OpenGL driver lacks " + missing;
        return false;
    }
    out = bound;
    return true;
}

} // namespace engine::detail
