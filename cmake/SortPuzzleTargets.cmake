# Per-target compile settings shared by every library, program and test of the project.
# No global flags: each target opts in through sp_apply_defaults().

function(sp_apply_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                             -Wno-missing-field-initializers)
    if(SP_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    # g++ 12 at -O3 reports a memcpy overlap inside libstdc++'s own string concatenation
    # ("a" + std::string) that cannot happen (GCC bugs 105329, 105651); the optimised build
    # would fail on it wherever a message is built that way.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(SP_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
        if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
            # clang 14's function-type check cannot be emitted for coroutine bodies ("Cannot
            # represent a difference across sections", llvm-project#49689); g++ has no such check.
            target_compile_options(${target} PRIVATE -fno-sanitize=function)
        endif()
    endif()
    if(SP_FUZZ)
        # Coverage feedback for libFuzzer in every library a fuzzer links (fuzz/CMakeLists.txt).
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
    if(EMSCRIPTEN)
        sp_apply_web_defaults(${target})
    endif()
endfunction()

# A library made of every source under one folder (one target per folder, so a missing
# dependency arrow is a link error). EXCLUDE lists sub-folders that belong to other targets;
# EXCLUDE_FILES lists sources of the folder that a small target of their own holds (a parser
# that a fuzz replay links without the rest of the folder).
function(sp_folder_library target folder)
    cmake_parse_arguments(ARG "" "" "EXCLUDE;EXCLUDE_FILES;DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    foreach(ex IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${folder}/${ex}/")
    endforeach()
    foreach(ex IN LISTS ARG_EXCLUDE_FILES)
        list(REMOVE_ITEM sources ${folder}/${ex})
    endforeach()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    sp_apply_defaults(${target})
endfunction()

# The headers every test binary compiles once, not once per test source: GoogleTest, the JSON
# library and the standard headers around them (SP_PCH=OFF compiles without, which shows a test
# source that forgot an include of its own).
option(SP_PCH "Precompile the common third-party headers of the test binaries" ON)
set(SP_TEST_PCH_HEADERS <gtest/gtest.h> <nlohmann/json.hpp> <functional> <map> <memory> <optional>
                        <string> <vector>)

# Labels the discovered tests of `target` whose suite is in SP_WHOLE_LEVEL_SUITES (set in
# tests/CMakeLists.txt) "whole-level": ctest -LE whole-level, the edit loop of
# scripts/run-tests.sh --fast, leaves them out. The test names are only known once the binary
# lists them, so the label is set by a ctest script that runs after the discovered list.
function(sp_label_whole_level_suites target)
    if(NOT SP_WHOLE_LEVEL_SUITES)
        return()
    endif()
    list(JOIN SP_WHOLE_LEVEL_SUITES "|" suites)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
    file(WRITE ${script}
         "foreach(t IN LISTS ${target}_TESTS)\n"
         "    if(t MATCHES \"^(${suites})\\\\.\")\n"
         "        set_tests_properties(\"\${t}\" PROPERTIES LABELS whole-level)\n"
         "    endif()\n"
         "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# The test binaries precompile gtest, the JSON library and the common standard headers.
function(sp_test_precompiled_headers target)
    if(SP_PCH)
        target_precompile_headers(${target} PRIVATE ${SP_TEST_PCH_HEADERS})
        # Not through ccache: a precompiled header that ccache hands back from another tree's
        # build is refused by g++ (-Winvalid-pch: "not used because `__F' not defined"), which
        # fails every source of the binary under -Werror. The header itself saves more than the
        # cache would on these few files.
        set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "")
    endif()
endfunction()

# One GoogleTest binary for one folder of tests/, linked to the libraries it tests.
# EXCLUDE lists sub-folders that have a test binary of their own.
function(sp_folder_tests target folder)
    cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    foreach(ex IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${folder}/${ex}/")
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_definitions(${target} PRIVATE SP_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                 SP_BINARY_DIR="${PROJECT_BINARY_DIR}")
    sp_apply_defaults(${target})
    sp_test_precompiled_headers(${target})
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_LIST ${target}_TESTS
                         PROPERTIES ENVIRONMENT "SP_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content")
    sp_label_whole_level_suites(${target})
endfunction()
