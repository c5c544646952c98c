# VST2 interface for the framework's VST2 client and VST2 hosting, from Debian's fst-dev.
#
# fst declares two structures differently from the layout the framework writes into:
# VstSpeakerArrangement::speakers is a flexible array (the framework fills 8 entries), and
# VstPinProperties lacks its 48 trailing reserved bytes (the framework writes 9 bytes into the
# 8-byte short label). Both corrupt memory once a VST2 host loads the plug-in, so the build uses
# a patched copy of fst's header in the build tree, next to our own vstfxstore.h. Configuring
# stops when the patch no longer applies to the installed fst.
include_guard(GLOBAL)

# Replaces the single occurrence of `old` in the variable named `text_var`.
function(_zarvelin_patch_once text_var old new)
    string(FIND "${${text_var}}" "${old}" first)
    string(FIND "${${text_var}}" "${old}" last REVERSE)
    if(first EQUAL -1 OR NOT first EQUAL last)
        message(FATAL_ERROR "The VST2 header patch no longer applies to ${ZARVELIN_FST_HEADER}: "
                            "expected exactly one \"${old}\". Check the fst-dev version.")
    endif()
    string(REPLACE "${old}" "${new}" patched "${${text_var}}")
    set(${text_var} "${patched}" PARENT_SCOPE)
endfunction()

# Writes `content` to `path` only when it differs, so a reconfigure rebuilds nothing.
function(_zarvelin_write_if_different path content)
    set(scratch "${path}.new")
    file(WRITE "${scratch}" "${content}")
    file(COPY_FILE "${scratch}" "${path}" ONLY_IF_DIFFERENT)
    file(REMOVE "${scratch}")
endfunction()

# Generates the patched header folder and hands it to the framework (once per build tree).
function(zarvelin_use_fst_as_vst2_sdk)
    if(TARGET juce_vst2_sdk)
        return()
    endif()

    find_file(ZARVELIN_FST_HEADER fst.h
        PATH_SUFFIXES pluginterfaces/fst
        DOC "fst.h of Debian's fst-dev"
        REQUIRED)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ZARVELIN_FST_HEADER}")
    file(READ "${ZARVELIN_FST_HEADER}" header)

    # Same line count as the original, so fst's line-numbered enum values stay the same.
    _zarvelin_patch_once(header "t_fstSpeakerProperties speakers[];" "t_fstSpeakerProperties speakers[8];")
    _zarvelin_patch_once(header "  char shortLabel[8];\n" "  char shortLabel[8]; char future[48];\n")
    # fst's reminders to its own authors; GCC cannot silence #warning by pragma.
    string(REGEX REPLACE "\n# *warning [^\n]*" "\n" header "${header}")

    set(sdk_dir "${PROJECT_BINARY_DIR}/fst-vst2-sdk")
    set(include_dir "${sdk_dir}/pluginterfaces/vst2.x")
    file(MAKE_DIRECTORY "${include_dir}")
    _zarvelin_write_if_different("${include_dir}/fst.h" "${header}")
    _zarvelin_write_if_different("${include_dir}/aeffect.h" "#pragma once\n#define FST2VST 1\n#include \"fst.h\"\n")
    string(CONCAT extended_header
        "#pragma once\n#define FST2VST 1\n#include \"fst.h\"\n\n"
        "// The framework relies on these sizes from Steinberg's interface.\n"
        "static_assert (sizeof (VstPinProperties) == 128, \"VstPinProperties layout\");\n"
        "static_assert (sizeof (VstSpeakerArrangement) == 8 + 8 * sizeof (VstSpeakerProperties), \"VstSpeakerArrangement layout\");\n")
    _zarvelin_write_if_different("${include_dir}/aeffectx.h" "${extended_header}")
    configure_file("${PROJECT_SOURCE_DIR}/plugin/vstfxstore.h" "${include_dir}/vstfxstore.h" COPYONLY)

    juce_set_vst2_sdk_path("${sdk_dir}")
    # Without it fst marks every constant it has not documented as deprecated.
    target_compile_definitions(juce_vst2_sdk INTERFACE FST_DONT_DEPRECATE_UNKNOWN)
endfunction()
