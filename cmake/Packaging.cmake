# Installation and the Debian package. Included at the end of the top-level
# CMakeLists.txt, after every target it refers to exists.
#
# Two packages come out of one build:
#   quillon      the program, the simulated terminal, the shared library and
#                the desktop integration: all a technician needs;
#   quillon-dev  the library's header and its unversioned link name, for those
#                who write a program of their own against libcommpro. Keeping
#                them apart follows Debian's rule that the link name belongs
#                with the header, and keeps the user's package free of files
#                only a compiler reads.

include(GNUInstallDirs)

option(QUILLON_PACKAGED
  "Build for installation as a package: settings live in the user's configuration directory" OFF)

if(QUILLON_PACKAGED)
  # Installed under /usr the executable's directory is not writable, so a
  # packaged build keeps its settings per user (platform/SettingsLocation.cpp).
  target_compile_definitions(quillon_platform PRIVATE QUILLON_SETTINGS_IN_USER_CONFIG=1)
endif()

set(QUILLON_RUNTIME_COMPONENT runtime)
set(QUILLON_DEV_COMPONENT development)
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
install(TARGETS quillon quillon-terminal quillon-cli
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${QUILLON_RUNTIME_COMPONENT})
install(TARGETS commpro
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${QUILLON_RUNTIME_COMPONENT}
          NAMELINK_COMPONENT ${QUILLON_DEV_COMPONENT})
install(FILES ${PROJECT_SOURCE_DIR}/libcommpro/commpro.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/libcommpro COMPONENT ${QUILLON_DEV_COMPONENT})

# --- desktop integration ------------------------------------------------------
install(FILES ${packaging_dir}/${app_id}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT ${QUILLON_RUNTIME_COMPONENT})
install(FILES ${packaging_dir}/${app_id}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT ${QUILLON_RUNTIME_COMPONENT})
install(FILES ${packaging_dir}/quillon.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT ${QUILLON_RUNTIME_COMPONENT})
foreach(size 16 32 48 64 128 256)
  install(FILES ${packaging_dir}/icons/quillon-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME quillon.png COMPONENT ${QUILLON_RUNTIME_COMPONENT})
endforeach()
# Not enabled by installing it: a user starts the rehearsal terminal with
# `systemctl --user start quillon-terminal`.
install(FILES ${packaging_dir}/quillon-terminal.service
  DESTINATION ${CMAKE_INSTALL_PREFIX}/lib/systemd/user COMPONENT ${QUILLON_RUNTIME_COMPONENT})

# --- the Ansible collection ---------------------------------------------------
# Where Ansible looks for system-wide collections (its default collections
# path ends in /usr/share/ansible/collections), so `quillon.fleet.modem_config`
# works once the package is installed.
set(ansible_collection_dir
  ${CMAKE_INSTALL_DATADIR}/ansible/collections/ansible_collections/quillon/fleet)
install(FILES ${PROJECT_SOURCE_DIR}/ansible/galaxy.yml ${PROJECT_SOURCE_DIR}/ansible/README.md
  DESTINATION ${ansible_collection_dir} COMPONENT ${QUILLON_RUNTIME_COMPONENT})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/ansible/meta ${PROJECT_SOURCE_DIR}/ansible/plugins
  DESTINATION ${ansible_collection_dir} COMPONENT ${QUILLON_RUNTIME_COMPONENT}
  FILES_MATCHING PATTERN "*.py" PATTERN "*.yml"
  PATTERN "__pycache__" EXCLUDE)

# --- compressed documentation -----------------------------------------------
# Debian wants manual pages and changelogs compressed, and reproducibly (-n:
# no name or time stamp in the archive).
find_program(QUILLON_GZIP gzip REQUIRED)
set(packaged_docs_dir ${CMAKE_BINARY_DIR}/packaging)
set(packaged_docs)
function(quillon_gzip_doc source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${QUILLON_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${source}" VERBATIM)
  set(packaged_docs ${packaged_docs} ${output} PARENT_SCOPE)
endfunction()
file(MAKE_DIRECTORY ${packaged_docs_dir})
foreach(page quillon.1 quillon-terminal.1 quillon-cli.1)
  quillon_gzip_doc(${packaging_dir}/${page} ${packaged_docs_dir}/${page}.gz)
endforeach()
quillon_gzip_doc(${packaging_dir}/changelog ${packaged_docs_dir}/changelog.gz)
add_custom_target(quillon_package_files ALL DEPENDS ${packaged_docs})

install(FILES ${packaged_docs_dir}/quillon.1.gz ${packaged_docs_dir}/quillon-terminal.1.gz
              ${packaged_docs_dir}/quillon-cli.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${QUILLON_RUNTIME_COMPONENT})
foreach(pair "${QUILLON_RUNTIME_COMPONENT}:quillon" "${QUILLON_DEV_COMPONENT}:quillon-dev")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${packaging_dir}/copyright ${packaged_docs_dir}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

# --- the Debian package -----------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VENDOR "The Quillon developers")
set(CPACK_PACKAGE_CONTACT "The Quillon developers <quillon@users.noreply.github.com>")
# Each package's description below starts with its own synopsis. CPackDeb
# puts the shared summary in front of it unless the summary is CPack's
# default, which would give the development package the program's synopsis.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL ${QUILLON_RUNTIME_COMPONENT} ${QUILLON_DEV_COMPONENT})
set(CPACK_DEB_COMPONENT_INSTALL ON)
# quillon-dev depends on the quillon of the same version.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/quillon/quillon")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The shared library gets a shlibs file and the ldconfig trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# dpkg-shlibdeps must see our own library to resolve the programs' need of it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME quillon)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION utils)
# The ldconfig trigger is what Debian asks of a package with a shared library
# (CPack's own postinst/postrm call ldconfig as well, which is harmless).
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${packaging_dir}/debian/triggers)
# The carriers' access points behind the modem page's "Choose…" button; the
# program works without them (the button then says what to install).
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS mobile-broadband-provider-info)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
"${PROJECT_DESCRIPTION}
Quillon sets the communication options of one networked terminal device at a
time: its GPRS modem, the authentication server it checks in with, and its
wireless LAN, over TCP/IP or a serial line.
.
The package also holds quillon-cli, which applies the same modem settings
to one device or a whole fleet from a script, with the Ansible collection
quillon.fleet on top of it; quillon-terminal, a simulated device for
rehearsing a configuration without hardware; and libcommpro, the library
that speaks to the device.")
# The collection is only of use with Ansible, which the program does not need.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SUGGESTS "ansible-core")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME quillon-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
"Development files of libcommpro, the Quillon device library
The C header and the link name of libcommpro, the library through which
Quillon speaks to a networked terminal device, for building programs of
your own against it.")

include(CPack)
cpack_add_component(${QUILLON_RUNTIME_COMPONENT} DISPLAY_NAME "Quillon" REQUIRED)
cpack_add_component(${QUILLON_DEV_COMPONENT} DISPLAY_NAME "libcommpro development files"
  DEPENDS ${QUILLON_RUNTIME_COMPONENT})
