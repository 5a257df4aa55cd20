# Cross-builds the client's native library (liblumora.so) for Android with the NDK's own
# toolchain file; the build is the same one Gradle runs (build.gradle here).
#
#   cmake -S . -B build/android -G Ninja -DCMAKE_BUILD_TYPE=Release \
#     -DCMAKE_TOOLCHAIN_FILE=platform/android/android.toolchain.cmake \
#     -DANDROID_NDK=/path/to/ndk -DLUMORA_ANDROID_PREFIX=/path/to/android/arm64-v8a
#   cmake --build build/android --target lumora
#
# ANDROID_NDK may come from the environment (ANDROID_NDK_HOME or ANDROID_NDK_ROOT); ANDROID_ABI
# (arm64-v8a) and ANDROID_PLATFORM (android-24) may be given as for the NDK's file.
if(NOT ANDROID_NDK)
  if(DEFINED ENV{ANDROID_NDK_HOME})
    set(ANDROID_NDK $ENV{ANDROID_NDK_HOME})
  elseif(DEFINED ENV{ANDROID_NDK_ROOT})
    set(ANDROID_NDK $ENV{ANDROID_NDK_ROOT})
  endif()
endif()
if(NOT EXISTS "${ANDROID_NDK}/build/cmake/android.toolchain.cmake")
  message(FATAL_ERROR "Set ANDROID_NDK (or ANDROID_NDK_HOME) to an Android NDK; '${ANDROID_NDK}' is none")
endif()
set(ANDROID_NDK ${ANDROID_NDK} CACHE PATH "The Android NDK")

if(NOT ANDROID_ABI)
  set(ANDROID_ABI arm64-v8a)
endif()
if(NOT ANDROID_PLATFORM)
  set(ANDROID_PLATFORM android-24)
endif()
set(ANDROID_STL c++_shared)
include(${ANDROID_NDK}/build/cmake/android.toolchain.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/AndroidDependencies.cmake)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ANDROID_NDK LUMORA_ANDROID_PREFIX)
