# Flags shared by every target of the project.

option(ZARVELIN_WERROR "Treat warnings in the project's own sources as errors" OFF)

if(ZARVELIN_SANITIZE)
    add_compile_options(-fsanitize=${ZARVELIN_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${ZARVELIN_SANITIZE})
endif()

# The sound must not depend on the flags a packager adds (-march with FMA, -ffast-math, -Ofast):
# no contraction of multiply-adds and IEEE arithmetic wherever the DSP library or the plug-in core
# is compiled. Given last on the command line, they win over CMAKE_CXX_FLAGS.
set(ZARVELIN_FIXED_ARITHMETIC_FLAGS -ffp-contract=off -fno-fast-math)

# The libFuzzer targets (tests/fuzz): every source gets the fuzzer's coverage instrumentation, the
# fuzz targets alone its main. Only clang has it; the other tests are not configured then.
option(ZARVELIN_BUILD_FUZZERS "Build the libFuzzer targets instead of the tests (clang)" OFF)
if(ZARVELIN_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ZARVELIN_BUILD_FUZZERS needs clang (CMAKE_CXX_COMPILER=clang++)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Warnings for the project's own sources of a target, including the sources that the plug-in core,
# the editor and the preset rendering hand to the targets linking them. They are set per source
# file, so the framework's module sources that such a target compiles keep the framework's own flags.
function(zarvelin_warnings target)
    set(flags -Wall -Wextra)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        list(APPEND flags -Wno-dangling-pointer)
    endif()
    # With the sanitizers' instrumentation GCC 12 sees uninitialised values that are not there
    # (in the standard library's regex, for one).
    if(ZARVELIN_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        list(APPEND flags -Wno-maybe-uninitialized)
    endif()
    if(ZARVELIN_WERROR)
        list(APPEND flags -Werror)
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(library zarvelin_core zarvelin_editor zarvelin_preset_rendering)
        if(TARGET ${library} AND "${library}" IN_LIST links)
            get_target_property(library_sources ${library} INTERFACE_SOURCES)
            list(APPEND sources ${library_sources})
        endif()
    endforeach()
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
        if(NOT IS_ABSOLUTE "${source}")
            set(source "${source_dir}/${source}")
        endif()
        if(source MATCHES "^${PROJECT_SOURCE_DIR}/" AND NOT source MATCHES "^${PROJECT_BINARY_DIR}/")
            set_property(SOURCE "${source}" TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS ${flags})
        endif()
    endforeach()
endfunction()
