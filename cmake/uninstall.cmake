# SPDX-License-Identifier: GPL-2.0-or-later
# cmake --build BUILD --target uninstall: removes what the last
# `cmake --install BUILD` put in place, as its install_manifest.txt lists it.
# An install into DESTDIR is removed with the same DESTDIR set.
set(manifest "${CMAKE_BINARY_DIR}/install_manifest.txt")
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR "nothing to uninstall: ${manifest} is missing (install first)")
endif()
file(STRINGS "${manifest}" files)
foreach(path IN LISTS files)
  set(installed "$ENV{DESTDIR}${path}")
  if(EXISTS "${installed}" OR IS_SYMLINK "${installed}")
    message(STATUS "Removing: ${installed}")
    file(REMOVE "${installed}")
  endif()
endforeach()
