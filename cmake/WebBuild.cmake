# The web build (emscripten, the `web` preset): where the header-only libraries come from and
# the switches every web target shares.
#
# em++ must never see the host's /usr/include (glibc's headers break its own libc), so glm,
# nlohmann-json and stb are reached through a folder of links to just their include folders,
# made in the build tree at configure time.

set(SP_HOST_INCLUDE_DIR "/usr/include" CACHE PATH "where the host's glm, nlohmann and stb headers are")

# Debian's emscripten finds acorn (for its JavaScript passes) and its Python only through the
# environment: every compile and link gets them, however the build is started.
set(SP_EMSCRIPTEN_NODE_PATH "/usr/share/nodejs" CACHE PATH "NODE_PATH for emscripten's tools")
set(SP_EMSCRIPTEN_PYTHON "/usr/bin/python3" CACHE FILEPATH "EMSDK_PYTHON for emscripten")
set(sp_em_env ${CMAKE_COMMAND} -E env NODE_PATH=${SP_EMSCRIPTEN_NODE_PATH} EMSDK_PYTHON=${SP_EMSCRIPTEN_PYTHON})
set(CMAKE_CXX_COMPILER_LAUNCHER ${sp_em_env})
set(CMAKE_CXX_LINKER_LAUNCHER ${sp_em_env})
option(SP_WEB_EXCEPTIONS "Build the web game with C++ exceptions (the game reports a broken level through them)" ON)

set(SP_WEB_HEADER_LINKS ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${SP_WEB_HEADER_LINKS})
foreach(lib glm nlohmann stb)
    if(NOT IS_DIRECTORY ${SP_HOST_INCLUDE_DIR}/${lib})
        message(FATAL_ERROR "${SP_HOST_INCLUDE_DIR}/${lib} is missing: run scripts/setup-deps.sh")
    endif()
    file(CREATE_LINK ${SP_HOST_INCLUDE_DIR}/${lib} ${SP_WEB_HEADER_LINKS}/${lib} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${SP_WEB_HEADER_LINKS})
set(GLM_INCLUDE_DIR ${SP_WEB_HEADER_LINKS})
set(SP_STB_INCLUDE_DIR ${SP_WEB_HEADER_LINKS}/stb)

# What sp_apply_defaults adds to every target of the web build.
function(sp_apply_web_defaults target)
    # libc++ 13 has only <experimental/coroutine> (platform/flow/Coroutine.h picks it), which
    # clang 14 marks deprecated.
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
    # EM_ASM's JavaScript names its arguments $0, $1, ...
    target_compile_options(${target} PRIVATE -Wno-dollar-in-identifier-extension)
    if(SP_WEB_EXCEPTIONS)
        target_compile_options(${target} PRIVATE -fexceptions)
        target_link_options(${target} PRIVATE -fexceptions)
    endif()
endfunction()
