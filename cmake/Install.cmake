# Installing the game as a Linux desktop game, and its Debian package.
include(GNUInstallDirs)

set(ROLLWAY_APP_ID net.rollway.Rollway)
string(TIMESTAMP ROLLWAY_RELEASE_DATE "%Y-%m-%d" UTC)
set(ROLLWAY_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/rollway)

# The build tree is a data folder too: the program looks beside itself for
# assets/ and generated_assets/.
file(CREATE_LINK ${ROLLWAY_SOURCE_ASSETS} ${CMAKE_BINARY_DIR}/assets SYMBOLIC)

install(TARGETS rollway RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${ROLLWAY_SOURCE_ASSETS}/ DESTINATION ${ROLLWAY_DATA_DESTINATION}/assets)
install(DIRECTORY ${ROLLWAY_GENERATED_ASSETS}/ DESTINATION ${ROLLWAY_DATA_DESTINATION}/generated_assets
        PATTERN ".*" EXCLUDE)
# The reference analytics server, when this tree has it.
if(TARGET rollway-analytics)
  install(TARGETS rollway-analytics RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Desktop entry, icons, AppStream metadata.
install(FILES ${CMAKE_SOURCE_DIR}/dist/${ROLLWAY_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/dist/${ROLLWAY_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/${ROLLWAY_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${ROLLWAY_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
set(icons)
foreach(size 64 128 256 512)
  set(icon ${CMAKE_BINARY_DIR}/dist/icons/${size}/${ROLLWAY_APP_ID}.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist/icons/${size}
    COMMAND imagegen --app-icon ${size} ${icon}
    DEPENDS imagegen
    COMMENT "Painting the ${size} px icon")
  list(APPEND icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual page, from --help, compressed as Debian wants it.
set(manpage ${CMAKE_BINARY_DIR}/dist/rollway.6)
add_custom_command(
  OUTPUT ${manpage}.gz
  COMMAND ${CMAKE_COMMAND} -DROLLWAY=$<TARGET_FILE:rollway> -DVERSION=${PROJECT_VERSION} -DOUT=${manpage}
          -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  COMMAND gzip -9nf ${manpage}
  DEPENDS rollway ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Writing the manual page")
add_custom_target(desktop_files ALL DEPENDS ${icons} ${manpage}.gz)
install(FILES ${manpage}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Debian's copyright and changelog files.
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(changelog ${CMAKE_BINARY_DIR}/dist/changelog.Debian)
configure_file(${CMAKE_SOURCE_DIR}/dist/changelog.Debian.in ${changelog} @ONLY)
execute_process(COMMAND gzip -9nf ${changelog})
install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB from the build tree.
set(CPACK_PACKAGE_NAME rollway)
set(CPACK_PACKAGE_VENDOR "The Rollway developers")
set(CPACK_PACKAGE_CONTACT "The Rollway developers <maintainers@rollway.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ball rolling 3D physics game")
set(CPACK_PACKAGE_DESCRIPTION "Rollway is a casual 3D physics game: drag with the mouse to roll a ball
through floating sky tracks, seaside courses and blocky pixel worlds,
collecting coins and keys on the way. A headless autoplay demo lets a bot
play the levels.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Packaged apart from the sources: a Debian revision, and the changelog is
# changelog.Debian.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL_mixer and libcurl are opened at run time (engine/audio/MixerLibrary.cpp,
# src/sdk/CurlLibrary.cpp), so the binary's own links do not name them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei, libsdl2-mixer-2.0-0, libcurl4")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://rollway.net/)
include(CPack)
