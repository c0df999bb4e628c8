# Installation and packages. Linux: the program in bin/, its icon in the
# hicolor theme and its manual page, made from the --help text; "cpack -G DEB"
# packs them with the Qt libraries the program links (dpkg-shlibdeps) and the
# faces its windows are drawn in. Windows: "cpack -G ZIP" packs the program
# and README into a portable folder.
set(CPACK_PACKAGE_NAME tb-rename)
set(CPACK_PACKAGE_VENDOR tarnBrooklet)
set(CPACK_PACKAGE_CONTACT "tarnBrooklet <tb-rename@tarnbrooklet.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tidies the file names of MP3 files in batch")
set(CPACK_PACKAGE_DESCRIPTION "Renames every MP3 file of a folder through text rules, writes or strips ID3v1 tags, sets apart low-bitrate files and sorts files into one folder per artist.")

if(WIN32)
  install(TARGETS tb-rename RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME tb-rename-${PROJECT_VERSION}-windows)
else()
  include(GNUInstallDirs)
  install(TARGETS tb-rename RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  foreach(size 16 32)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/tb-rename-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME tb-rename.png)
  endforeach()
  set(TB_MANPAGE ${PROJECT_BINARY_DIR}/tb-rename.1)
  add_custom_command(
    OUTPUT ${TB_MANPAGE}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/resources/usage.txt
            -DOUTPUT=${TB_MANPAGE} -DVERSION=${PROJECT_VERSION}
            -P ${PROJECT_SOURCE_DIR}/cmake/manpage.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/usage.txt ${PROJECT_SOURCE_DIR}/cmake/manpage.cmake
    COMMENT "Writing the manual page"
    VERBATIM)
  add_custom_target(tb_manpage ALL DEPENDS ${TB_MANPAGE})
  install(FILES ${TB_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION sound)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-liberation2")
endif()
include(CPack)
