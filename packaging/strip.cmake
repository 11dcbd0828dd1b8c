# SPDX-License-Identifier: GPL-2.0-or-later
# Run by CPack on the staged files: strips the program as Debian's dh_strip
# does, without the compiler's .comment and .note sections.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${program}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
