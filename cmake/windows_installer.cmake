# The Windows tree's installer, made by its default target:
# tb-rename-VERSION-setup.exe (packaging/windows/tb-rename.nsi), around the
# program stripped of its symbols. The portable zip (cpack -G ZIP)
# packs the same stripped program.
find_program(TB_MAKENSIS makensis REQUIRED)

set(TB_STRIPPED_PROGRAM ${PROJECT_BINARY_DIR}/stripped/tb-rename.exe)
set(TB_WINDOWS_README ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt)
set(TB_INSTALLER ${PROJECT_BINARY_DIR}/tb-rename-${PROJECT_VERSION}-setup.exe)
set(TB_INSTALLER_SCRIPT ${PROJECT_SOURCE_DIR}/packaging/windows/tb-rename.nsi)

add_custom_command(
  OUTPUT ${TB_STRIPPED_PROGRAM}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/stripped
  COMMAND ${CMAKE_STRIP} -o ${TB_STRIPPED_PROGRAM} $<TARGET_FILE:tb-rename>
  DEPENDS tb-rename
  COMMENT "Stripping tb-rename.exe"
  VERBATIM)
add_custom_command(
  OUTPUT ${TB_INSTALLER}
  COMMAND ${TB_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DPROGRAM=${TB_STRIPPED_PROGRAM}
          -DICON=${TB_ICON_FILE} -DREADME=${TB_WINDOWS_README} -DOUTFILE=${TB_INSTALLER}
          ${TB_INSTALLER_SCRIPT}
  DEPENDS ${TB_STRIPPED_PROGRAM} ${TB_INSTALLER_SCRIPT} ${TB_ICON_FILE} ${TB_WINDOWS_README}
  COMMENT "Making the installer tb-rename-${PROJECT_VERSION}-setup.exe"
  VERBATIM)
add_custom_target(tb_installer ALL DEPENDS ${TB_INSTALLER})
