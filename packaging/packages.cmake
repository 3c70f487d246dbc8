# The packages operators install, made by `cpack` in a build folder: from a
# Linux build a .deb for Debian and Raspberry Pi OS, from the Windows cross
# build a .zip. Both hold the program stripped; the release build links it
# statically, so the .deb depends on nothing.
set(CPACK_PACKAGE_NAME glymora)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "RIP, ANSI and ASCII menus for bulletin boards")
set(CPACK_STRIP_FILES ON)
# The folders the install makes on its way, as Debian and zip users expect
# whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_GENERATOR DEB)
  # Debian wants the manual page and the changelog gzipped (-n: the same
  # bytes from every build) and a copyright file.
  set(deb_dir ${PROJECT_BINARY_DIR}/deb)
  set(deb_changelog ${CMAKE_CURRENT_LIST_DIR}/deb/changelog)
  find_program(GLYMORA_GZIP gzip REQUIRED)
  add_custom_command(
    OUTPUT ${deb_dir}/glymora.1.gz ${deb_dir}/changelog.Debian.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${deb_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/glymora.1 ${deb_dir}/glymora.1
    COMMAND ${CMAKE_COMMAND} -E copy ${deb_changelog} ${deb_dir}/changelog.Debian
    COMMAND ${GLYMORA_GZIP} -9nf ${deb_dir}/glymora.1 ${deb_dir}/changelog.Debian
    DEPENDS ${PROJECT_BINARY_DIR}/glymora.1 ${deb_changelog}
    VERBATIM)
  add_custom_target(glymora_deb_files ALL DEPENDS ${deb_dir}/glymora.1.gz ${deb_dir}/changelog.Debian.gz)
  # Only cpack installs these: `cmake --install` leaves them out.
  install(FILES ${deb_dir}/glymora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT deb EXCLUDE_FROM_ALL)
  install(FILES ${deb_dir}/changelog.Debian.gz ${CMAKE_CURRENT_LIST_DIR}/deb/copyright
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT deb EXCLUDE_FROM_ALL)
  if(GLYMORA_STATIC)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/deb/lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME glymora COMPONENT deb EXCLUDE_FROM_ALL)
  else()
    # A package of a build linked the usual way depends on the libraries it
    # loads (dpkg-shlibdeps, from dpkg-dev).
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
  # One package of everything but the uncompressed manual page.
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENTS_ALL Unspecified deb)

  # The version is the changelog's newest entry: the release and Debian's
  # revision of its package.
  file(STRINGS ${deb_changelog} deb_top LIMIT_COUNT 1)
  if(NOT deb_top MATCHES "^glymora \\(([^)]+)-([^)-]+)\\) ")
    message(FATAL_ERROR "${deb_changelog}: the first line names no version")
  endif()
  set(CPACK_DEBIAN_PACKAGE_VERSION ${CMAKE_MATCH_1})
  set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # Debian's name for the target machine, not the build machine's.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  endif()
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Glymora maintainers <maintainers@users.noreply.c-seed-442ee6a7.example>")
  set(CPACK_DEBIAN_PACKAGE_SECTION comm)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # Under the summary above, which cpack makes the synopsis.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Glymora makes bulletin-board menus. From one short datafile (a colour, a
title, and three lines per menu choice) it writes the same menu as a
RIPscrip script, an 80x25 ANSI screen in code page 437 and plain ASCII
text, and paints the ANSI screen in the terminal as callers will see it.
.
With --board it names the files as a BBS package looks them up and writes
that package's own menu definition beside them, every hotkey bound to its
command. GLYMORA.DOC, in /usr/share/doc/glymora with the examples, is the
whole manual.")
endif()

include(CPack)
