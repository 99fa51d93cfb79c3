# One library per module. A module's sources are its folder's *.cpp and detail/*.cpp (every *.cpp
# below it with RECURSIVE, for multi-area folders such as sdk/); its tests are the *.cpp under any
# tests/ folder, in one test executable per folder.
#
# Modules are defined in the order of KX_MODULE_DIRS and may only link modules defined before them;
# kx_check_modules(), called once after the last module, refuses any other link and writes the
# module graph to ${CMAKE_BINARY_DIR}/kx_modules.json for the include check.

set(KX_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Werror)
# GCC 12 at -O3 reports std::string concatenation inside libstdc++ as overlapping memcpy
# (a known false positive of its -Wrestrict); keep it a warning there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND KX_WARNINGS -Wno-error=restrict)
endif()

function(kx_warnings target)
    target_compile_options(${target} PRIVATE ${KX_WARNINGS})
endfunction()

# Records a module for the order check and the module graph. Folders and headers are relative to
# the project root; headers name files that belong to this module although they sit in another
# module's folder.
function(kx_register_module target)
    cmake_parse_arguments(ARG "" "" "FOLDERS;HEADERS;DEPS;TEST_DEPS" ${ARGN})
    get_property(modules GLOBAL PROPERTY KX_MODULES)
    if(target IN_LIST modules)
        message(FATAL_ERROR "Module ${target} is defined twice")
    endif()
    list(APPEND modules ${target})
    set_property(GLOBAL PROPERTY KX_MODULES "${modules}")
    set_property(GLOBAL PROPERTY KX_MODULE_${target}_FOLDERS "${ARG_FOLDERS}")
    set_property(GLOBAL PROPERTY KX_MODULE_${target}_HEADERS "${ARG_HEADERS}")
    set_property(GLOBAL PROPERTY KX_MODULE_${target}_DEPS "${ARG_DEPS}")
    set_property(GLOBAL PROPERTY KX_MODULE_${target}_TEST_DEPS "${ARG_TEST_DEPS}")
endfunction()

# The engine's test environment: assets from the tree, offscreen video, silent audio.
set(KX_TEST_ENVIRONMENT KX_ASSETS_DIR=${PROJECT_SOURCE_DIR}/assets SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy)

function(kx_add_tests exe)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${exe} ${ARG_SOURCES})
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    kx_warnings(${exe})
    gtest_discover_tests(${exe} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                         TEST_LIST ${exe}_TESTS)
    # gtest_discover_tests splits a list-valued ENVIRONMENT into separate arguments and keeps only
    # the first variable, so the environment is set once the tests are known, from a file CTest
    # reads after the discovery.
    set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_environment.cmake)
    file(CONFIGURE OUTPUT ${env_file} @ONLY CONTENT
        "if(@exe@_TESTS)\n    set_tests_properties(\${@exe@_TESTS} PROPERTIES ENVIRONMENT \"@KX_TEST_ENVIRONMENT@\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()

# Sources (outside tests/) and tests of one folder; EXCLUDE names sub-folders that belong to
# another module.
function(kx_folder_files dir recursive out_srcs out_tests)
    cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
    if(recursive)
        file(GLOB_RECURSE all_srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    else()
        file(GLOB all_srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/detail/*.cpp)
    endif()
    file(GLOB_RECURSE test_srcs CONFIGURE_DEPENDS ${dir}/tests/*.cpp ${dir}/*/tests/*.cpp)
    set(srcs "")
    foreach(f ${all_srcs})
        # Only the part below the module folder counts: the checkout may sit under any path.
        file(RELATIVE_PATH rel ${dir} ${f})
        if(NOT rel MATCHES "(^|/)tests/")
            list(APPEND srcs ${f})
        endif()
    endforeach()
    set(kept_srcs "")
    set(kept_test_srcs "")
    foreach(kind srcs test_srcs)
        foreach(f ${${kind}})
            set(keep TRUE)
            foreach(sub ${ARG_EXCLUDE})
                string(FIND "${f}" "${dir}/${sub}/" at)
                if(at EQUAL 0)
                    set(keep FALSE)
                endif()
            endforeach()
            if(keep)
                list(APPEND kept_${kind} ${f})
            endif()
        endforeach()
    endforeach()
    set(${out_srcs} "${kept_srcs}" PARENT_SCOPE)
    set(${out_tests} "${kept_test_srcs}" PARENT_SCOPE)
endfunction()

# kx_module(<target> [RECURSIVE] [EXCLUDE <sub-folders...>] [DEPS <libs...>] [TEST_DEPS <libs...>])
# A static library from the current folder; tests in <target>_tests.
function(kx_module target)
    cmake_parse_arguments(ARG "RECURSIVE" "" "EXCLUDE;DEPS;TEST_DEPS" ${ARGN})
    kx_folder_files(${CMAKE_CURRENT_SOURCE_DIR} "${ARG_RECURSIVE}" srcs test_srcs EXCLUDE ${ARG_EXCLUDE})
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    kx_warnings(${target})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    kx_register_module(${target} FOLDERS ${folder} DEPS ${ARG_DEPS} TEST_DEPS ${ARG_TEST_DEPS})

    if(test_srcs AND KX_BUILD_TESTS)
        kx_add_tests(${target}_tests SOURCES ${test_srcs} LIBS ${target} ${ARG_TEST_DEPS})
    endif()
endfunction()

# kx_library(<target> FOLDERS <folders...> [DEPS <libs...>] [TEST_DEPS <libs...>])
# A static library compiled from several folders (relative to the project root, each recursive),
# for code whose classes call each other both ways. Each folder's tests form
# <target>_<folder>_tests (slashes become underscores). Folders may be missing or hold no sources
# yet; the library then holds one generated empty unit.
function(kx_library target)
    cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS;TEST_DEPS" ${ARGN})
    set(srcs "")
    set(test_targets "")
    foreach(folder ${ARG_FOLDERS})
        kx_folder_files(${PROJECT_SOURCE_DIR}/${folder} TRUE folder_srcs folder_tests)
        list(APPEND srcs ${folder_srcs})
        if(folder_tests AND KX_BUILD_TESTS)
            string(REPLACE "/" "_" suffix ${folder})
            list(APPEND test_targets ${target}_${suffix}_tests)
            set(tests_${target}_${suffix}_tests ${folder_tests})
        endif()
    endforeach()
    if(NOT srcs)
        set(empty ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
        file(CONFIGURE OUTPUT ${empty} CONTENT "// ${target} has no sources yet.\n")
        set(srcs ${empty})
    endif()
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    kx_warnings(${target})
    kx_register_module(${target} FOLDERS ${ARG_FOLDERS} DEPS ${ARG_DEPS} TEST_DEPS ${ARG_TEST_DEPS})

    foreach(exe ${test_targets})
        kx_add_tests(${exe} SOURCES ${tests_${exe}} LIBS ${target} ${ARG_TEST_DEPS})
    endforeach()
endfunction()

# kx_header_module(<target> [FOLDERS <folders...>] [HEADERS <files...>] [DEPS <libs...>])
# A header-only (INTERFACE) module. Folders and headers are relative to the project root; HEADERS
# names single files that belong to this module inside another module's folder.
function(kx_header_module target)
    cmake_parse_arguments(ARG "" "" "FOLDERS;HEADERS;DEPS" ${ARGN})
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    foreach(header ${ARG_HEADERS})
        if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${header})
            message(FATAL_ERROR "Module ${target} lists ${header}, which does not exist")
        endif()
        target_sources(${target} INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/${header}>)
    endforeach()
    kx_register_module(${target} FOLDERS ${ARG_FOLDERS} HEADERS ${ARG_HEADERS} DEPS ${ARG_DEPS})
endfunction()

function(kx_json_list out)
    set(joined "")
    foreach(item ${ARGN})
        if(joined)
            string(APPEND joined ", ")
        endif()
        string(APPEND joined "\"${item}\"")
    endforeach()
    set(${out} "[${joined}]" PARENT_SCOPE)
endfunction()

# Refuses every link to a module defined later (so listed later in KX_MODULE_DIRS) and writes the
# module graph: each module's folders, headers, and the modules it links and its tests link.
function(kx_check_modules)
    get_property(modules GLOBAL PROPERTY KX_MODULES)
    set(errors "")
    set(body "")
    set(index 0)
    foreach(module ${modules})
        get_property(folders GLOBAL PROPERTY KX_MODULE_${module}_FOLDERS)
        get_property(headers GLOBAL PROPERTY KX_MODULE_${module}_HEADERS)
        get_property(deps GLOBAL PROPERTY KX_MODULE_${module}_DEPS)
        get_property(test_deps GLOBAL PROPERTY KX_MODULE_${module}_TEST_DEPS)
        set(module_deps "")
        foreach(dep ${deps})
            list(FIND modules ${dep} dep_index)
            if(dep_index GREATER index)
                get_property(dep_folders GLOBAL PROPERTY KX_MODULE_${dep}_FOLDERS)
                list(JOIN folders ", " where)
                list(JOIN dep_folders ", " dep_where)
                string(APPEND errors "\n  ${module} (${where}) links ${dep} (${dep_where}), which "
                       "KX_MODULE_DIRS lists after it")
            endif()
            if(dep_index GREATER_EQUAL 0)
                list(APPEND module_deps ${dep})
            endif()
        endforeach()
        set(module_test_deps "")
        foreach(dep ${test_deps})
            if(dep IN_LIST modules)
                list(APPEND module_test_deps ${dep})
            endif()
        endforeach()
        kx_json_list(folders_json ${folders})
        kx_json_list(headers_json ${headers})
        kx_json_list(deps_json ${module_deps})
        kx_json_list(test_deps_json ${module_test_deps})
        if(body)
            string(APPEND body ",\n")
        endif()
        string(APPEND body "  \"${module}\": {\"folders\": ${folders_json}, \"headers\": ${headers_json}, \"deps\": ${deps_json}, \"test_deps\": ${test_deps_json}}")
        math(EXPR index "${index} + 1")
    endforeach()
    if(errors)
        message(FATAL_ERROR "A module may only link modules listed before it in KX_MODULE_DIRS:${errors}")
    endif()
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/kx_modules.json CONTENT "{\n${body}\n}\n" @ONLY)
endfunction()
