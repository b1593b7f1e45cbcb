# Warning flags for the project's own code (JUCE's module sources keep JUCE's own settings).
add_library(zela_warnings INTERFACE)
target_compile_options(zela_warnings INTERFACE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wconversion -Wno-sign-conversion
    -Woverloaded-virtual -Wunused)
