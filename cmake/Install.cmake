# Installing the game as a desktop program (`make install`, `make deb`): the two programs,
# the content, a menu entry, icons, AppStream metadata and a man page, and a Debian package
# of the same files.
include(GNUInstallDirs)

set(SAWFLY_APP_ID "org.sawfly.Sawfly" CACHE STRING "the desktop id of the menu entry, icons and metadata")
set(SAWFLY_DEVELOPER "sawfly developers" CACHE STRING "who makes the game, for the metadata")
set(SAWFLY_MAINTAINER "sawfly developers <sawfly-developers@example.org>" CACHE STRING
    "the Debian package's maintainer")
set(SAWFLY_RELEASE_DATE "2026-12-25")
set(SAWFLY_SUMMARY "3D arcade game: fly a drone with a saw on a rope and slice through twelve levels")

# An installed program finds its content beside itself, by this path from its own folder.
set(SAWFLY_CONTENT_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/sawfly")
file(RELATIVE_PATH SAWFLY_CONTENT_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/sawfly")
target_compile_definitions(sawfly_app PRIVATE SAWFLY_INSTALLED_CONTENT="${SAWFLY_CONTENT_FROM_BIN}")

install(TARGETS sawfly sawfly-author RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY content/ DESTINATION ${SAWFLY_CONTENT_INSTALL_DIR})

# The menu entry and the metadata.
set(SAWFLY_DESKTOP_FILE ${CMAKE_BINARY_DIR}/dist/${SAWFLY_APP_ID}.desktop)
set(SAWFLY_METAINFO_FILE ${CMAKE_BINARY_DIR}/dist/${SAWFLY_APP_ID}.metainfo.xml)
configure_file(dist/sawfly.desktop.in ${SAWFLY_DESKTOP_FILE} @ONLY)
configure_file(dist/sawfly.metainfo.xml.in ${SAWFLY_METAINFO_FILE} @ONLY)
install(FILES ${SAWFLY_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SAWFLY_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icons, drawn by our own code at build time.
file(GLOB_RECURSE ICON_TOOL_SOURCES CONFIGURE_DEPENDS src/app/icons/*.cpp)
add_executable(sawfly-icons ${ICON_TOOL_SOURCES})
target_link_libraries(sawfly-icons PRIVATE sawfly_content)
set(SAWFLY_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(SAWFLY_ICON_STAMP ${SAWFLY_ICON_DIR}/hicolor/scalable/apps/${SAWFLY_APP_ID}.svg)
add_custom_command(
  OUTPUT ${SAWFLY_ICON_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${SAWFLY_ICON_DIR}
  COMMAND sawfly-icons --out ${SAWFLY_ICON_DIR} --name ${SAWFLY_APP_ID}
  DEPENDS sawfly-icons
  COMMENT "Drawing the icons"
  VERBATIM)
add_custom_target(sawfly_icons ALL DEPENDS ${SAWFLY_ICON_STAMP})
install(DIRECTORY ${SAWFLY_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The man page, from the program's own --help.
find_program(HELP2MAN help2man REQUIRED)
set(SAWFLY_MAN_PAGE ${CMAKE_BINARY_DIR}/dist/sawfly.6)
add_custom_command(
  OUTPUT ${SAWFLY_MAN_PAGE}.gz
  COMMAND ${HELP2MAN} --no-info --section=6 "--name=${SAWFLY_SUMMARY}"
          --include=${CMAKE_SOURCE_DIR}/dist/sawfly.h2m --output=${SAWFLY_MAN_PAGE} $<TARGET_FILE:sawfly>
  COMMAND gzip -9 -n -f ${SAWFLY_MAN_PAGE}
  DEPENDS sawfly ${CMAKE_SOURCE_DIR}/dist/sawfly.h2m
  COMMENT "Writing the man page"
  VERBATIM)
add_custom_target(sawfly_man_page ALL DEPENDS ${SAWFLY_MAN_PAGE}.gz)
install(FILES ${SAWFLY_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package: `cpack -G DEB` in the build folder (`make deb`).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sawfly)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${SAWFLY_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${SAWFLY_SUMMARY}")
set(CPACK_PACKAGE_DESCRIPTION
    "A 3D arcade game in twelve levels: a drone flies a track with a saw swinging below it on a rope, and the figures walking the track are sliced where the saw passes through them. Plays with the mouse, a touch screen or a gamepad.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries it links, found by dpkg-shlibdeps; the ones it opens at run time by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, xdg-utils")
include(CPack)
