# SPDX-License-Identifier: GPL-3.0-or-later
# Installation. Included at the end of the top-level CMakeLists.txt, after
# every target it refers to exists. The Debian packages (debian/) split what
# lands here into quillon, quillon-cli, quillon-terminal, libcommpro0 and
# libcommpro-dev; the install rules themselves know nothing of packages, so
# `cmake --install` gives the same tree anywhere.

include(GNUInstallDirs)

option(QUILLON_PACKAGED
  "Build for installation as a package: settings live in the user's configuration directory" OFF)

if(QUILLON_PACKAGED)
  # Installed under /usr the executable's directory is not writable, so a
  # packaged build keeps its settings per user (platform/SettingsLocation.cpp).
  target_compile_definitions(quillon_platform PRIVATE QUILLON_SETTINGS_IN_USER_CONFIG=1)
endif()

set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(app_id io.github.quillon.Quillon)

# --- where the installed programs find the library --------------------------
# In a system library directory the dynamic loader finds libcommpro on its own
# and Debian forbids a run path; anywhere else (/usr/local, /opt/...) the
# programs carry one relative to themselves, so the tree can be moved whole.
list(FIND CMAKE_C_IMPLICIT_LINK_DIRECTORIES "${CMAKE_INSTALL_FULL_LIBDIR}" libdir_is_system)
if(libdir_is_system EQUAL -1)
  file(RELATIVE_PATH bin_to_lib "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBDIR}")
  set_target_properties(quillon quillon-terminal quillon-cli PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
endif()

# --- programs and library ---------------------------------------------------
install(TARGETS quillon quillon-terminal quillon-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS commpro LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/libcommpro/commpro.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/libcommpro)

# --- desktop integration ------------------------------------------------------
install(FILES ${packaging_dir}/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# One AppStream file per program, each in the package that holds the program.
install(FILES ${packaging_dir}/${app_id}.metainfo.xml
              ${packaging_dir}/${app_id}.Cli.metainfo.xml
              ${packaging_dir}/${app_id}.Terminal.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_dir}/quillon.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${packaging_dir}/icons/quillon-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME quillon.png)
endforeach()
# Not enabled by installing it: a user starts the rehearsal terminal with
# `systemctl --user start quillon-terminal`.
install(FILES ${packaging_dir}/quillon-terminal.service
  DESTINATION ${CMAKE_INSTALL_PREFIX}/lib/systemd/user)

# --- manual pages and shell completion ----------------------------------------
install(FILES ${packaging_dir}/quillon.1 ${packaging_dir}/quillon-terminal.1
              ${packaging_dir}/quillon-cli.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# bash-completion loads a command's file on first use from this directory,
# looked up by the command's name.
install(FILES ${packaging_dir}/completion/quillon-cli ${packaging_dir}/completion/quillon-terminal
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# --- the Ansible collection ---------------------------------------------------
# Where Ansible looks for system-wide collections (its default collections
# path ends in /usr/share/ansible/collections), so `quillon.fleet.modem_config`
# works once the package is installed. The whole collection tree goes, so a
# new plugin or role needs no change here.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/ansible/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/ansible/collections/ansible_collections/quillon/fleet
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  PATTERN "__pycache__" EXCLUDE
  PATTERN "*.pyc" EXCLUDE
  # The package's copyright file carries the licence.
  PATTERN "LICENSE" EXCLUDE)
