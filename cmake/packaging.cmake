# Installation and packages. Linux: the program in bin/, its desktop entry
# (the settings in the application menu), its icons in the hicolor theme, its
# manual page, and the copyright and changelog in
# share/doc/tb-rename/; "cpack -G DEB" packs them, the program stripped, with
# the Qt libraries the program links (dpkg-shlibdeps) and the faces its
# windows are drawn in, and writes the program's debug symbols beside the
# package (tb-rename_VERSION_ARCH.debug). Windows: the default target makes
# the installer (cmake/windows_installer.cmake); "cpack -G ZIP" packs the
# program stripped, its icon and a short README for users into a portable
# folder, for those who want no installer.
set(CPACK_PACKAGE_NAME tb-rename)
set(CPACK_PACKAGE_VENDOR tarnBrooklet)
set(CPACK_PACKAGE_CONTACT "tarnBrooklet <tb-rename@tarnbrooklet.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tidies the file names of MP3 files in batch")
# The Debian package's long description, one line of it a line here (a
# Debian tool shows at most 80 characters a line); no ";" in it.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "tB-rename renames every MP3 file of a folder through configurable text"
  "rules: separators between artist and title, underscores, capitalisation,"
  "brackets, word lists, or names taken from the files' ID3 tags. As its"
  "settings ask, it also writes or strips ID3v1 tags, sets apart files of"
  "low bitrate and sorts the files into one folder per artist."
  ""
  "It is started on a file or folder from the file manager's context menu or"
  "from a terminal, never replaces an existing file, and can preview a batch"
  "without changing anything. Started without a file, it offers its settings.")

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_installer.cmake)
  install(PROGRAMS ${TB_STRIPPED_PROGRAM} DESTINATION .)
  install(FILES ${TB_ICON_FILE} ${TB_WINDOWS_README} DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME tb-rename-${PROJECT_VERSION}-windows)
else()
  include(GNUInstallDirs)
  find_program(TB_GZIP gzip REQUIRED)
  install(TARGETS tb-rename RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # The settings in the application menu: the text the program writes for a
  # user's own entry, naming the program by its bare name (a test compares).
  install(FILES ${PROJECT_SOURCE_DIR}/resources/tb-rename.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # Icons drawn by resources/make_icon.py.
  foreach(size 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/tb-rename-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME tb-rename.png)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/resources/tb-rename.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

  # The manual page, written as one (packaging/tb-rename.1.in), compressed
  # without a name or time stamp (gzip -n), so that the same text always
  # gives the same file.
  set(TB_MANPAGE ${PROJECT_BINARY_DIR}/tb-rename.1)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/tb-rename.1.in ${TB_MANPAGE} @ONLY)
  add_custom_command(
    OUTPUT ${TB_MANPAGE}.gz
    COMMAND ${TB_GZIP} -9nkf ${TB_MANPAGE}
    DEPENDS ${TB_MANPAGE}
    COMMENT "Compressing the manual page"
    VERBATIM)
  add_custom_target(tb_manpage ALL DEPENDS ${TB_MANPAGE} ${TB_MANPAGE}.gz)
  install(FILES ${TB_MANPAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  # The changelog of a native package: one entry, for this version, dated
  # SOURCE_DATE_EPOCH if set, else the last commit (so that a commit always
  # gives the same file), else now. Written when the tree is configured.
  set(tb_commit_time "")
  if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    execute_process(COMMAND git log -1 --format=%ct
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE tb_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE tb_git_status ERROR_QUIET)
    if(NOT tb_git_status EQUAL 0 OR NOT tb_commit_time MATCHES "^[0-9]+$")
      set(tb_commit_time "")
    endif()
  endif()
  if(tb_commit_time)
    set(ENV{SOURCE_DATE_EPOCH} ${tb_commit_time})  # string(TIMESTAMP) takes it
  endif()
  string(TIMESTAMP TB_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  if(tb_commit_time)
    unset(ENV{SOURCE_DATE_EPOCH})
  endif()
  set(TB_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${TB_CHANGELOG} @ONLY)
  execute_process(COMMAND ${TB_GZIP} -9nkf ${TB_CHANGELOG} COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${TB_CHANGELOG}.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tb-rename)

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION sound)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-liberation2")
  # The program packed stripped, its debug symbols in a file beside the
  # package (packaging/strip.cmake). Not CPack's own debug package
  # (CPACK_DEBIAN_DEBUGINFO_PACKAGE): CMake 3.25 writes that one's md5sums
  # with the build folder's paths.
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/strip.cmake)
  set(CPACK_TB_STRIP ${CMAKE_STRIP})
  set(CPACK_TB_OBJCOPY ${CMAKE_OBJCOPY})
endif()
include(CPack)
