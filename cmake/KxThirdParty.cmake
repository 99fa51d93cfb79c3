# Imported targets for the Debian packages the engine is backed by. Headers are
# SYSTEM so that their warnings never fail our -Werror build.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
# Linked from Debian's archives where it ships them: each shared library costs every start-up its
# mapping and relocation.
find_library(KX_SQLITE3_ARCHIVE NAMES libsqlite3.a)
add_library(kx_sqlite3 INTERFACE)
if(KX_SQLITE3_ARCHIVE)
    target_include_directories(kx_sqlite3 SYSTEM INTERFACE ${SQLite3_INCLUDE_DIRS})
    target_link_libraries(kx_sqlite3 INTERFACE ${KX_SQLITE3_ARCHIVE} ${CMAKE_DL_LIBS} Threads::Threads m)
else()
    target_link_libraries(kx_sqlite3 INTERFACE SQLite::SQLite3)
endif()

pkg_check_modules(KX_BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(KX_SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The engine binds SDL2 at run time (engine/core/SdlLibrary.h): its headers, not its library.
add_library(kx_sdl2_headers INTERFACE)
target_include_directories(kx_sdl2_headers SYSTEM INTERFACE ${KX_SDL2_INCLUDE_DIRS})
target_compile_options(kx_sdl2_headers INTERFACE ${KX_SDL2_CFLAGS_OTHER})
target_link_libraries(kx_sdl2_headers INTERFACE ${CMAKE_DL_LIBS})

# The renderer binds GL from the context it makes (engine/render/detail/GlFunctions.h): its
# headers (types and constants), not its library.
find_path(KX_GL_INCLUDE_DIR GL/glcorearb.h REQUIRED)
add_library(kx_gl_headers INTERFACE)
target_include_directories(kx_gl_headers SYSTEM INTERFACE ${KX_GL_INCLUDE_DIR})

add_library(kx_stb INTERFACE)
target_include_directories(kx_stb SYSTEM INTERFACE /usr/include/stb)
find_library(KX_STB_ARCHIVE NAMES libstb.a)
if(KX_STB_ARCHIVE)
    target_link_libraries(kx_stb INTERFACE ${KX_STB_ARCHIVE} m)
endif()

add_library(kx_recast INTERFACE)
target_include_directories(kx_recast SYSTEM INTERFACE /usr/include/recastnavigation)
target_link_libraries(kx_recast INTERFACE Recast Detour DetourCrowd DetourTileCache)

add_library(kx_httplib INTERFACE)
target_link_libraries(kx_httplib INTERFACE Threads::Threads)
