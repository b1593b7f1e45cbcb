# The Debian package: where each built piece is installed, and CPack's DEB settings.
# `cpack -G DEB` in the build folder (scripts/package.sh) writes zela_<version>_amd64.deb there.

include(GNUInstallDirs)

set(zela_artefacts "${CMAKE_BINARY_DIR}/host/Zela_artefacts/$<CONFIG>")
set(zela_doc_dir "${CMAKE_INSTALL_DATADIR}/doc/zela")

# Plug-in bundles go where Linux hosts look for them system-wide (/usr/lib/vst3, /usr/lib/lv2),
# not into the multiarch library folder.
install(DIRECTORY "${zela_artefacts}/VST3/ZELA.vst3" DESTINATION lib/vst3)
install(DIRECTORY "${zela_artefacts}/LV2/ZELA.lv2" DESTINATION lib/lv2)

install(PROGRAMS "$<TARGET_FILE:Zela_Standalone>" DESTINATION "${CMAKE_INSTALL_BINDIR}" RENAME zela)
install(TARGETS ZelaAlign ZelaMakeExample RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

# Installed programs and plug-ins carry no symbols and no compiler notes, as Debian's policy asks.
# CPack's own stripping would reach only the install(TARGETS) files.
set(zela_binaries
    bin/zela bin/zela-align bin/zela-make-example
    lib/vst3/ZELA.vst3/Contents/${CMAKE_SYSTEM_PROCESSOR}-linux/ZELA.so
    lib/lv2/ZELA.lv2/libZELA.so)
install(CODE "
    foreach(binary ${zela_binaries})
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment
                                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${binary}\"
                        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()")

install(FILES packaging/zela.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES resources/emblema_principal.svg
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" RENAME zela.svg)
install(FILES packaging/copyright DESTINATION "${zela_doc_dir}")
install(FILES packaging/lintian-overrides DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME zela)

# What a user reads, laid out as in the repository so that its links and pictures resolve.
# Left uncompressed, unlike the Debian changelog: a compressed page would break those links.
install(FILES README.md CHANGELOG.md DESTINATION "${zela_doc_dir}")
install(DIRECTORY docs/ DESTINATION "${zela_doc_dir}/docs"
        FILES_MATCHING PATTERN "*.png" PATTERN "user-guide.md" PATTERN "zela-align.md"
                       PATTERN "accuracy.md" PATTERN "performance.md"
                       PATTERN "linking.md")

# docs/development.md, which the README links to, also links to files of the source tree; its
# installed copy names those as paths instead (cmake/installed-development-page.sed).
set(zela_development_page "${CMAKE_BINARY_DIR}/packaging/development.md")
add_custom_command(OUTPUT "${zela_development_page}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packaging"
    COMMAND sed -E -f "${CMAKE_SOURCE_DIR}/cmake/installed-development-page.sed"
                "${CMAKE_SOURCE_DIR}/docs/development.md" > "${zela_development_page}"
    DEPENDS "${CMAKE_SOURCE_DIR}/docs/development.md" "${CMAKE_SOURCE_DIR}/cmake/installed-development-page.sed"
    VERBATIM)
install(FILES "${zela_development_page}" DESTINATION "${zela_doc_dir}/docs")

# Manual pages and the changelog are installed compressed, as Debian wants them: gzip -9n keeps
# no name or time stamp, so the same text always gives the same package.
set(zela_gzipped "")
function(zela_gzip source destination)
    get_filename_component(name "${source}" NAME)
    set(output "${CMAKE_BINARY_DIR}/packaging/${name}.gz")
    add_custom_command(OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packaging"
        COMMAND gzip -9n -c "${CMAKE_SOURCE_DIR}/${source}" > "${output}"
        DEPENDS "${CMAKE_SOURCE_DIR}/${source}"
        VERBATIM)
    install(FILES "${output}" DESTINATION "${destination}")
    set(zela_gzipped ${zela_gzipped} "${output}" PARENT_SCOPE)
endfunction()

foreach(page zela zela-align zela-make-example)
    zela_gzip(packaging/${page}.1 "${CMAKE_INSTALL_MANDIR}/man1")
endforeach()
zela_gzip(packaging/changelog "${zela_doc_dir}")
add_custom_target(zela_package_files ALL DEPENDS ${zela_gzipped} "${zela_development_page}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zela)
set(CPACK_PACKAGE_VENDOR "Orvalcanto")
set(CPACK_PACKAGE_CONTACT "Orvalcanto <zela@orvalcanto.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "aligns the timing and polarity of a track with a reference")
set(CPACK_PACKAGE_DESCRIPTION
"ZELA is an audio effect plug-in (VST3, LV2 and a standalone program) for
recording and mixing engineers. Inserted on a track, with a reference on its
sidechain (the other microphone of a kick drum, an overhead), it listens for
about two seconds and finds the delay, within 10 ms either way and to a
fraction of a sample, and the polarity that line the track up with the
reference, then applies them, with undo. It also has a delay set by hand, a
correlation meter, an A/B switch and a bilingual (English and Spanish),
themeable window.
.
zela-align runs the same estimator over audio files from the command line and
can write the aligned tracks.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY zela)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
