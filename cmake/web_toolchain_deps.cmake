# Emscripten searches only its own sysroot, and the system's include folder cannot be added
# whole (its C library headers would shadow the sysroot's). nlohmann/json is header-only, so
# its folder is copied beside the build and used from there.
find_path(RE_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include /usr/local/include
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(RE_WEB_THIRDPARTY "${CMAKE_BINARY_DIR}/thirdparty/include")
file(COPY "${RE_NLOHMANN_INCLUDE}/nlohmann" DESTINATION "${RE_WEB_THIRDPARTY}")
add_library(nlohmann_json_web INTERFACE)
target_include_directories(nlohmann_json_web SYSTEM INTERFACE "${RE_WEB_THIRDPARTY}")
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json_web)

# Emscripten's tools run on the machine's node, which finds Debian's JavaScript modules
# (acorn) only through NODE_PATH.
if(NOT DEFINED ENV{NODE_PATH} AND EXISTS /usr/share/nodejs/acorn)
    message(STATUS "NODE_PATH is not set; the web preset sets it to /usr/share/nodejs")
endif()
