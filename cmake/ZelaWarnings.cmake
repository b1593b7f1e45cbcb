# Warning flags for the project's own code. JUCE's module sources are compiled into the same
# targets and keep JUCE's own settings, so targets that hold JUCE modules get the flags file by file.
set(ZELA_WARNING_FLAGS
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wconversion -Wno-sign-conversion
    -Woverloaded-virtual -Wunused)

add_library(zela_warnings INTERFACE)
target_compile_options(zela_warnings INTERFACE ${ZELA_WARNING_FLAGS})

# zela_target_sources(<target> <files...>): adds the project's own files to a target that also
# compiles JUCE modules, with the warnings on for those files only.
function(zela_target_sources target)
    target_sources(${target} PRIVATE ${ARGN})
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "${ZELA_WARNING_FLAGS}")
endfunction()

# zela_add_plugin_sources(<files...>): adds the files to the plug-in's shared code.
function(zela_add_plugin_sources)
    zela_target_sources(Zela ${ARGN})
endfunction()

# zela_share_juce_settings(<library> [FROM <target>]): whatever links <library> compiles with the
# JUCE module headers and settings that <target> (by default the library itself) is built with.
function(zela_share_juce_settings library)
    cmake_parse_arguments(ARG "" "FROM" "" ${ARGN})
    if(NOT ARG_FROM)
        set(ARG_FROM ${library})
    endif()
    target_include_directories(${library} INTERFACE $<TARGET_PROPERTY:${ARG_FROM},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${library} INTERFACE $<TARGET_PROPERTY:${ARG_FROM},COMPILE_DEFINITIONS>)
endfunction()
