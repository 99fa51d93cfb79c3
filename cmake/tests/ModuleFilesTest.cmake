# cmake -DKX_SOURCE_DIR=<project> -DKX_WORK_DIR=<scratch> -DKX_GENERATOR=<generator> -P ModuleFilesTest.cmake
# Configures a small project with KxModule.cmake and checks which files each library and test
# executable gets: a module that leaves a sub-folder to a library built from several folders, one
# of them missing, and that library once it has no sources left. The scratch folder sits under a
# tests/ folder of the build tree, as a checkout may.

foreach(var KX_SOURCE_DIR KX_WORK_DIR KX_GENERATOR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

set(dir ${KX_WORK_DIR}/files)
file(REMOVE_RECURSE ${dir})
file(WRITE ${dir}/CMakeLists.txt [=[
cmake_minimum_required(VERSION 3.25)
project(KxFiles LANGUAGES CXX)
set(KX_BUILD_TESTS ON)
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)
include(${KX_SOURCE_DIR}/cmake/KxModule.cmake)
foreach(dir rules game)
    add_subdirectory(${dir})
endforeach()
kx_check_modules()
set(report "")
foreach(target rules rules_tests game game_game_tests game_rules_manager_tests game_missing_tests)
    if(TARGET ${target})
        get_target_property(srcs ${target} SOURCES)
        set(names "")
        foreach(src ${srcs})
            get_filename_component(name ${src} NAME)
            list(APPEND names ${name})
        endforeach()
        list(SORT names)
        string(APPEND report "${target}: ${names}\n")
    endif()
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/report.txt "${report}")
]=])
file(WRITE ${dir}/rules/CMakeLists.txt "kx_module(rules EXCLUDE manager)\n")
file(WRITE ${dir}/game/CMakeLists.txt "kx_library(game FOLDERS game rules/manager missing DEPS rules)\n")
set(test_body "#include <gtest/gtest.h>\nTEST(T, A) {}\n")
foreach(file rules/Rule.cpp rules/detail/RuleImpl.cpp rules/manager/Manager.cpp rules/manager/area/Area.cpp)
    file(WRITE ${dir}/${file} "namespace { int unused; }\n")
endforeach()
file(WRITE ${dir}/rules/tests/RuleTests.cpp "${test_body}")
file(WRITE ${dir}/rules/manager/tests/ManagerTests.cpp "${test_body}")
file(WRITE ${dir}/game/flow/tests/FlowTests.cpp "${test_body}")

function(configure_and_compare expected)
    execute_process(COMMAND ${CMAKE_COMMAND} -G ${KX_GENERATOR} -DKX_SOURCE_DIR=${KX_SOURCE_DIR}
                            -S ${dir} -B ${dir}/build
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Configure failed:\n${output}")
    endif()
    file(READ ${dir}/build/report.txt report)
    if(NOT report STREQUAL expected)
        message(FATAL_ERROR "Sources differ.\nExpected:\n${expected}\nGot:\n${report}")
    endif()
endfunction()

configure_and_compare([=[
rules: Rule.cpp;RuleImpl.cpp
rules_tests: RuleTests.cpp
game: Area.cpp;Manager.cpp
game_game_tests: FlowTests.cpp
game_rules_manager_tests: ManagerTests.cpp
]=])

# With no sources left the library still builds, from one generated unit.
file(REMOVE ${dir}/rules/manager/Manager.cpp ${dir}/rules/manager/area/Area.cpp)
configure_and_compare([=[
rules: Rule.cpp;RuleImpl.cpp
rules_tests: RuleTests.cpp
game: game_empty.cpp
game_game_tests: FlowTests.cpp
game_rules_manager_tests: ManagerTests.cpp
]=])
message(STATUS "Modules and multi-folder libraries get the files they own")
