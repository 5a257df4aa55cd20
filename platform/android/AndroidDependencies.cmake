# Where an Android build finds the libraries the client links: one prefix holding Android
# builds (for one ABI) of SDL2 with SDL2_image and SDL2_ttf, protobuf, pugixml, nlohmann-json,
# SQLite, libsodium, OpenSSL and the Boost headers, with their CMake and pkg-config files. The
# schema compiler is the host's protoc. Used by the toolchain file, and by Gradle through
# CMAKE_PROJECT_TOP_LEVEL_INCLUDES.
set(LUMORA_ANDROID_PREFIX "" CACHE PATH
    "Android builds of the client's libraries: one prefix, or a folder of prefixes named after their ABI")
if(NOT LUMORA_ANDROID_PREFIX)
  message(FATAL_ERROR "Set LUMORA_ANDROID_PREFIX to the prefix of the Android builds of the libraries")
endif()
set(prefix ${LUMORA_ANDROID_PREFIX})
if(ANDROID_ABI AND IS_DIRECTORY ${LUMORA_ANDROID_PREFIX}/${ANDROID_ABI})
  set(prefix ${LUMORA_ANDROID_PREFIX}/${ANDROID_ABI})
endif()

list(APPEND CMAKE_FIND_ROOT_PATH ${prefix})
list(APPEND CMAKE_PREFIX_PATH ${prefix})
set(ENV{PKG_CONFIG_LIBDIR} "${prefix}/lib/pkgconfig:${prefix}/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

find_program(LUMORA_HOST_PROTOC protoc NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(Protobuf_PROTOC_EXECUTABLE ${LUMORA_HOST_PROTOC} CACHE FILEPATH "The host's schema compiler")

# The phone runs none of the desktop's programs and tests.
set(LUMORA_TESTS OFF CACHE BOOL "Build the test suites")
set(LUMORA_SERVER OFF CACHE BOOL "Build the sandbox game server")
