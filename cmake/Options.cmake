# How everything is compiled, and the two functions that the folders' lists use.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

set(KYV_SANITIZE "" CACHE STRING "Value of -fsanitize= for everything but the baker")

# What the baker writes: package/ for the client, bucket/ and world/ for the local server.
set(KYV_BAKED_DIR ${CMAKE_BINARY_DIR}/baked)

find_program(KYV_CCACHE ccache)
if(KYV_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime CCACHE_DEPEND=1 ${KYV_CCACHE})
endif()

# Plain char is unsigned on the phones' ARM, which needs no flag for it, and fused multiply-add would change results
# between machines.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -ffp-contract=off
                    "SHELL:-Xclang -fno-pch-timestamp")
if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    add_compile_options(-funsigned-char)
endif()
add_link_options(-fuse-ld=mold)
# A library's calls of its own functions are bound when it is linked: the loader would otherwise look each one up at
# every start, since the game's library is loaded with all its calls bound.
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-Bsymbolic-functions")

# Adds every source file below the given folders to the target.
function(kyv_sources target)
    list(TRANSFORM ARGN APPEND /*.cpp OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    target_sources(${target} PRIVATE ${sources})
endfunction()

# Gives the target the include root, the preset's sanitizers and the precompiled standard headers.
function(kyv_target target)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC fmt::fmt Threads::Threads)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/Precompiled.h)
    if(KYV_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=${KYV_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=${KYV_SANITIZE})
    endif()
endfunction()
