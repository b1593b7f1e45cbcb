# Debian's hardening for Release builds, the flags `DEB_BUILD_MAINT_OPTIONS=hardening=+all
# dpkg-buildflags` gives: fortified C library calls, the stack protector, format-string checks,
# and a read-only relocation table bound at load time (relro, bind-now). Position-independent
# executables are Debian's compiler default. Set here rather than read from CPPFLAGS, CXXFLAGS and
# LDFLAGS, which CMake ignores or reads only on a tree's first configure. -Wdate-time is left off:
# JUCE's Time::getCompilationDate uses __DATE__.
#
# Not in the sanitizer and fuzz builds, whose checks replace these and which fortified calls
# would only hide; ZELA_HARDENING=OFF builds a Release tree without them (scripts/bench.sh
# measures the two side by side).
option(ZELA_HARDENING "Debian's hardening flags in Release builds" ON)

if(ZELA_HARDENING AND NOT ZELA_SANITIZERS)
    set(release "$<CONFIG:Release>")
    add_compile_options(
        "$<${release}:-D_FORTIFY_SOURCE=2>"
        "$<${release}:-fstack-protector-strong>"
        "$<${release}:-Wformat>"
        "$<${release}:-Werror=format-security>")
    add_link_options("$<${release}:LINKER:-z,relro,-z,now>")
endif()
