# cmake -DKX_SOURCE_DIR=<project> -DKX_WORK_DIR=<scratch> -DKX_GENERATOR=<generator> -P ModuleOrderTest.cmake
# Configures a two-module project with KxModule.cmake: linking the module listed later must fail
# the configure naming both modules; linking the one listed earlier must pass.

foreach(var KX_SOURCE_DIR KX_WORK_DIR KX_GENERATOR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

# Writes a project whose modules mod_low (folder low) and mod_high (folder high) are listed in
# <order>; <linker> links <linked>.
function(write_project dir order linker linked)
    file(REMOVE_RECURSE ${dir})
    file(WRITE ${dir}/CMakeLists.txt
        "cmake_minimum_required(VERSION 3.25)\n"
        "project(KxOrder LANGUAGES CXX)\n"
        "set(KX_BUILD_TESTS OFF)\n"
        "include(${KX_SOURCE_DIR}/cmake/KxModule.cmake)\n"
        "set(KX_MODULE_DIRS ${order})\n"
        "foreach(dir \${KX_MODULE_DIRS})\n"
        "    add_subdirectory(\${dir})\n"
        "endforeach()\n"
        "kx_check_modules()\n")
    foreach(name low high)
        if(name STREQUAL linker)
            set(deps "DEPS mod_${linked}")
        else()
            set(deps "")
        endif()
        file(WRITE ${dir}/${name}/CMakeLists.txt "kx_module(mod_${name} ${deps})\n")
        file(WRITE ${dir}/${name}/${name}.cpp "int ${name}() { return 0; }\n")
    endforeach()
endfunction()

function(configure dir out_result out_output)
    execute_process(COMMAND ${CMAKE_COMMAND} -G ${KX_GENERATOR} -S ${dir} -B ${dir}/build
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(${out_result} ${result} PARENT_SCOPE)
    set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

set(failures "")

# low links high, which is listed after it.
write_project(${KX_WORK_DIR}/wrong "low;high" low high)
configure(${KX_WORK_DIR}/wrong result output)
if(result EQUAL 0)
    string(APPEND failures "\nA link against the order configured:\n${output}")
elseif(NOT output MATCHES "mod_low \\(low\\) links mod_high \\(high\\)")
    string(APPEND failures "\nThe refusal does not name both modules:\n${output}")
endif()

# The same link with the modules listed the other way round.
write_project(${KX_WORK_DIR}/right "high;low" low high)
configure(${KX_WORK_DIR}/right result output)
if(NOT result EQUAL 0)
    string(APPEND failures "\nA link that follows the order was refused:\n${output}")
elseif(NOT EXISTS ${KX_WORK_DIR}/right/build/kx_modules.json)
    string(APPEND failures "\nNo module graph was written")
else()
    file(READ ${KX_WORK_DIR}/right/build/kx_modules.json graph)
    string(JSON deps GET "${graph}" mod_low deps 0)
    if(NOT deps STREQUAL "mod_high")
        string(APPEND failures "\nThe module graph does not record the link:\n${graph}")
    endif()
endif()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "Module order check refuses the wrong link and passes the right one")
