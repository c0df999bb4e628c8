# CPack runs this between installing the files into its staging folder and
# packing them (CPACK_PRE_BUILD_SCRIPTS): it moves the program's debug
# symbols into a file of their own beside the package,
# tb-rename_VERSION_ARCH.debug, and strips the program as Debian's own
# packages are stripped (dh_strip), with a link to that file. gdb finds the
# symbols by the program's build ID, or by that name in
# /usr/lib/debug/usr/bin/.
set(program "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/tb-rename")
if(NOT EXISTS "${program}")
  message(FATAL_ERROR "strip.cmake: no program at ${program}")
endif()
execute_process(COMMAND dpkg --print-architecture
                OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set(symbols "${CPACK_PACKAGE_DIRECTORY}/tb-rename_${CPACK_PACKAGE_VERSION}_${arch}.debug")
execute_process(COMMAND "${CPACK_TB_OBJCOPY}" --only-keep-debug --compress-debug-sections
                        "${program}" "${symbols}"
                COMMAND_ERROR_IS_FATAL ANY)
file(CHMOD "${symbols}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
execute_process(COMMAND "${CPACK_TB_STRIP}" --remove-section=.comment --remove-section=.note
                        "${program}"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CPACK_TB_OBJCOPY}" "--add-gnu-debuglink=${symbols}" "${program}"
                COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Debug symbols of tb-rename: ${symbols}")
