# One library per module folder: sources are the folder's *.cpp (recursive for
# multi-area folders such as sdk/), tests are the *.cpp under any tests/ folder.

set(KX_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Werror)
# GCC 12 at -O3 reports std::string concatenation inside libstdc++ as overlapping memcpy
# (a known false positive of its -Wrestrict); keep it a warning there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND KX_WARNINGS -Wno-error=restrict)
endif()

function(kx_warnings target)
    target_compile_options(${target} PRIVATE ${KX_WARNINGS})
endfunction()

# kx_module(<target> [RECURSIVE] [DEPS <libs...>] [TEST_DEPS <libs...>])
function(kx_module target)
    cmake_parse_arguments(ARG "RECURSIVE" "" "DEPS;TEST_DEPS" ${ARGN})
    if(ARG_RECURSIVE)
        file(GLOB_RECURSE all_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    else()
        file(GLOB all_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    set(srcs "")
    foreach(f ${all_srcs})
        if(NOT f MATCHES "/tests/")
            list(APPEND srcs ${f})
        endif()
    endforeach()
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    kx_warnings(${target})

    file(GLOB_RECURSE test_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/*/tests/*.cpp)
    if(test_srcs AND KX_BUILD_TESTS)
        add_executable(${target}_tests ${test_srcs})
        target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_TEST_DEPS} GTest::gmock GTest::gtest_main)
        kx_warnings(${target}_tests)
        gtest_discover_tests(${target}_tests DISCOVERY_MODE PRE_TEST
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            PROPERTIES ENVIRONMENT "KX_ASSETS_DIR=${PROJECT_SOURCE_DIR}/assets;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
    endif()
endfunction()
