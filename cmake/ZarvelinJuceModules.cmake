# The framework for every target: Debian's juce-modules-source, copied into the build tree with the
# fixes in cmake/juce-patches applied (upstream made them in later versions), and Debian's JUCE
# package configuration rewritten to register that copy. find_package(JUCE CONFIG) then finds the
# rewritten configuration; the framework's CMake functions stay Debian's. Configuring stops when a
# patch no longer applies.
include_guard(GLOBAL)

set(ZARVELIN_DEBIAN_JUCE_PACKAGE_DIR "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/cmake/JUCE-7.0.5" CACHE PATH
    "Debian's JUCE package configuration (juce-modules-source), whose modules the patches fit")

# Relative paths of the module files that `patch_file` changes.
function(_zarvelin_patched_paths patch_file out_var)
    file(STRINGS "${patch_file}" targets REGEX "^\\+\\+\\+ b/")
    list(TRANSFORM targets REPLACE "^\\+\\+\\+ b/([^\t]*).*$" "\\1")
    set(${out_var} ${targets} PARENT_SCOPE)
endfunction()

# Copies the modules in `source_dir` to `copy_dir` with every patch applied. Unchanged files keep
# their time stamps, so configuring again rebuilds nothing.
function(_zarvelin_copy_patched_modules source_dir copy_dir patches)
    set(patched_paths)
    foreach(patch IN LISTS patches)
        _zarvelin_patched_paths("${patch}" paths)
        list(APPEND patched_paths ${paths})
    endforeach()
    list(REMOVE_DUPLICATES patched_paths)

    set(exclusions)
    foreach(path IN LISTS patched_paths)
        string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" escaped "${path}")
        list(APPEND exclusions REGEX "/${escaped}$" EXCLUDE)
    endforeach()
    file(COPY "${source_dir}/" DESTINATION "${copy_dir}" ${exclusions})

    set(scratch "${PROJECT_BINARY_DIR}/juce-patching")
    file(REMOVE_RECURSE "${scratch}")
    foreach(path IN LISTS patched_paths)
        get_filename_component(folder "${scratch}/${path}" DIRECTORY)
        file(COPY "${source_dir}/${path}" DESTINATION "${folder}")
    endforeach()
    find_program(ZARVELIN_PATCH patch REQUIRED DOC "GNU patch (Debian's patch)")
    foreach(patch IN LISTS patches)
        execute_process(
            COMMAND "${ZARVELIN_PATCH}" -p1 --batch --forward --fuzz=0 --no-backup-if-mismatch -d "${scratch}" -i "${patch}"
            RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "${patch} no longer applies to the framework in ${source_dir}:\n${output}"
                                "Check the juce-modules-source version; upstream may have made the fix.")
        endif()
    endforeach()
    foreach(path IN LISTS patched_paths)
        file(COPY_FILE "${scratch}/${path}" "${copy_dir}/${path}" ONLY_IF_DIFFERENT)
    endforeach()
    file(REMOVE_RECURSE "${scratch}")
endfunction()

# Replaces every `old` in the variable named `text_var`; stops when there is none.
function(_zarvelin_replace_all text_var old new)
    string(FIND "${${text_var}}" "${old}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${ZARVELIN_DEBIAN_JUCE_PACKAGE_DIR}/JUCEConfig.cmake no longer holds \"${old}\": "
                            "check the juce-modules-source version.")
    endif()
    string(REPLACE "${old}" "${new}" replaced "${${text_var}}")
    set(${text_var} "${replaced}" PARENT_SCOPE)
endfunction()

# Makes the patched copy and points JUCE_DIR at a package configuration that registers it.
function(zarvelin_use_patched_juce)
    set(debian_dir "${ZARVELIN_DEBIAN_JUCE_PACKAGE_DIR}")
    set(debian_config "${debian_dir}/JUCEConfig.cmake")
    if(NOT EXISTS "${debian_config}")
        message(FATAL_ERROR "${debian_config} is missing: install juce-modules-source (the patches in "
                            "cmake/juce-patches fit its version 7.0.5), or set ZARVELIN_DEBIAN_JUCE_PACKAGE_DIR.")
    endif()
    file(READ "${debian_config}" config)
    if(NOT config MATCHES "set\\(JUCE_MODULES_DIR \"([^\"]+)\"")
        message(FATAL_ERROR "${debian_config} does not name its modules folder (JUCE_MODULES_DIR)")
    endif()
    set(debian_modules "${CMAKE_MATCH_1}")

    file(GLOB patches "${PROJECT_SOURCE_DIR}/cmake/juce-patches/*.patch")
    list(SORT patches)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patches} "${debian_config}")
    set(copy_dir "${PROJECT_BINARY_DIR}/juce-modules")
    _zarvelin_copy_patched_modules("${debian_modules}" "${copy_dir}" "${patches}")

    _zarvelin_replace_all(config "\${CMAKE_CURRENT_LIST_DIR}" "${debian_dir}")
    _zarvelin_replace_all(config "\"${debian_modules}" "\"${copy_dir}")
    set(package_dir "${PROJECT_BINARY_DIR}/juce-package")
    file(WRITE "${package_dir}/JUCEConfig.cmake.new" "${config}")
    file(COPY_FILE "${package_dir}/JUCEConfig.cmake.new" "${package_dir}/JUCEConfig.cmake" ONLY_IF_DIFFERENT)
    file(REMOVE "${package_dir}/JUCEConfig.cmake.new")
    file(COPY_FILE "${debian_dir}/JUCEConfigVersion.cmake" "${package_dir}/JUCEConfigVersion.cmake" ONLY_IF_DIFFERENT)
    set(JUCE_DIR "${package_dir}" CACHE PATH "JUCE's package configuration, over the patched modules" FORCE)
endfunction()
