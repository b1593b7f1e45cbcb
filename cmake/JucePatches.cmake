# The project's own fixes to the installed JUCE modules (see patches/README.md).
#
# zela_apply_juce_patches(<patch folder>): applies every *.patch of the folder to a build-tree copy
# of the modules it touches and makes the JUCE targets compile that copy. The copy of a module is a
# tree of links to the installed files in which only the patched files are real files, so relative
# includes resolve as in the installed module and headers keep their identity. Stops the configure
# when a patch does not apply.
function(zela_apply_juce_patches patch_folder)
    file(GLOB patches CONFIGURE_DEPENDS "${patch_folder}/*.patch")
    list(SORT patches)
    if(NOT patches)
        return()
    endif()

    get_target_property(modules_dir juce::juce_core INTERFACE_JUCE_MODULE_PATH)
    set(patched_dir "${CMAKE_BINARY_DIR}/juce-patched")

    set(patched_modules "")
    set(fingerprint "${modules_dir}")
    foreach(patch IN LISTS patches)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patch}")
        file(SHA256 "${patch}" hash)
        string(APPEND fingerprint " ${patch}:${hash}")
        _zela_files_of_patch("${patch}" files)
        foreach(file IN LISTS files)
            string(REGEX REPLACE "/.*" "" module "${file}")
            list(APPEND patched_modules "${module}")
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES patched_modules)

    # The copy is made again only when the patches change, so that configuring again does not
    # rebuild everything that compiles the patched files.
    set(stamp "${patched_dir}/patches.stamp")
    if(EXISTS "${stamp}")
        file(READ "${stamp}" applied)
    endif()
    if(NOT applied STREQUAL fingerprint)
        _zela_make_patched_copy("${modules_dir}" "${patched_dir}" "${patches}" "${patched_modules}")
        file(WRITE "${stamp}" "${fingerprint}")
    endif()

    _zela_use_patched_modules("${modules_dir}" "${patched_dir}" "${patched_modules}")
    message(STATUS "JUCE patches applied: ${patches}")
endfunction()

# Links every patched module into the copy, then applies the patches there.
function(_zela_make_patched_copy modules_dir patched_dir patches modules)
    file(REMOVE_RECURSE "${patched_dir}")
    file(MAKE_DIRECTORY "${patched_dir}")
    foreach(module IN LISTS modules)
        execute_process(COMMAND cp -Rs "${modules_dir}/${module}" "${patched_dir}/" RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "Cannot mirror ${modules_dir}/${module} into ${patched_dir}")
        endif()
    endforeach()

    foreach(patch IN LISTS patches)
        _zela_files_of_patch("${patch}" files)
        foreach(file IN LISTS files)
            # A real file in place of the link, so that patching leaves the installed file alone
            # (once: a later patch of the same file applies on top of the earlier ones).
            if(IS_SYMLINK "${patched_dir}/${file}")
                file(REMOVE "${patched_dir}/${file}")
                file(COPY_FILE "${modules_dir}/${file}" "${patched_dir}/${file}")
            endif()
        endforeach()

        execute_process(
            COMMAND patch --batch --forward --silent -p1 -d "${patched_dir}" -i "${patch}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            file(REMOVE_RECURSE "${patched_dir}")
            message(FATAL_ERROR "JUCE patch ${patch} does not apply to ${modules_dir}:\n${output}")
        endif()
    endforeach()
endfunction()

# The files a unified diff changes, relative to the modules folder (its "+++ b/..." lines).
function(_zela_files_of_patch patch out_var)
    file(STRINGS "${patch}" targets REGEX "^\\+\\+\\+ ")
    set(files "")
    foreach(line IN LISTS targets)
        string(REGEX REPLACE "^\\+\\+\\+ [^/]*/([^\t\r]*).*$" "\\1" file "${line}")
        list(APPEND files "${file}")
    endforeach()
    set(${out_var} "${files}" PARENT_SCOPE)
endfunction()

# Every JUCE interface target compiles its sources of the patched modules from the copy.
function(_zela_use_patched_modules modules_dir patched_dir modules)
    get_property(targets DIRECTORY "${CMAKE_SOURCE_DIR}" PROPERTY BUILDSYSTEM_TARGETS)
    list(FILTER targets INCLUDE REGEX "^juce_")
    foreach(target IN LISTS targets)
        get_target_property(sources ${target} INTERFACE_SOURCES)
        if(NOT sources)
            continue()
        endif()
        foreach(module IN LISTS modules)
            list(TRANSFORM sources REPLACE "^${modules_dir}/${module}/" "${patched_dir}/${module}/")
        endforeach()
        set_property(TARGET ${target} PROPERTY INTERFACE_SOURCES "${sources}")
    endforeach()
endfunction()
