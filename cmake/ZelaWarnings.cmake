# Warning flags for the project's own code. JUCE's module sources are compiled into the plug-in
# target too and keep JUCE's own settings, so plug-in sources get the flags file by file.
set(ZELA_WARNING_FLAGS
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wconversion -Wno-sign-conversion
    -Woverloaded-virtual -Wunused)

add_library(zela_warnings INTERFACE)
target_compile_options(zela_warnings INTERFACE ${ZELA_WARNING_FLAGS})

# zela_add_plugin_sources(<files...>): adds the files to the plug-in's shared code with the warnings on.
function(zela_add_plugin_sources)
    target_sources(Zela PRIVATE ${ARGN})
    set_source_files_properties(${ARGN} TARGET_DIRECTORY Zela PROPERTIES COMPILE_OPTIONS "${ZELA_WARNING_FLAGS}")
endfunction()
