# The OpenAL sound output (platform/backends/gles/OpenAl*): target platform_openal. Optional:
# without OpenAL's headers and library (Debian: libopenal-dev) the game builds and plays
# silently through platform/audio's silent device.
find_path(SP_OPENAL_INCLUDE_DIR AL/alext.h)
find_library(SP_OPENAL_LIBRARY openal)
if(SP_OPENAL_INCLUDE_DIR AND SP_OPENAL_LIBRARY)
    file(GLOB sp_openal_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/OpenAl*.cpp)
    add_library(platform_openal STATIC ${sp_openal_sources})
    target_include_directories(platform_openal SYSTEM PRIVATE ${SP_OPENAL_INCLUDE_DIR})
    target_link_libraries(platform_openal PUBLIC platform PRIVATE ${SP_OPENAL_LIBRARY})
    sp_apply_defaults(platform_openal)
else()
    message(STATUS "OpenAL not found (libopenal-dev): platform_openal skipped, sound stays silent")
endif()
