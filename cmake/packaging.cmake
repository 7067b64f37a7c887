# Install rules, desktop integration and the Debian package.
set(BAIZE_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(BAIZE_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(BAIZE_APP_ID org.baize.Baize)

add_custom_command(
    OUTPUT ${BAIZE_ICON_DIR}/.stamp
    COMMAND baize-gen --icons ${BAIZE_ICON_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${BAIZE_ICON_DIR}/.stamp
    DEPENDS baize-gen
    COMMENT "Drawing the icons")
configure_file(${BAIZE_PACKAGING_DIR}/baize.desktop.in
    ${CMAKE_BINARY_DIR}/packaging/${BAIZE_APP_ID}.desktop @ONLY)
set(BAIZE_METAINFO_HOMEPAGE "")
set(BAIZE_METAINFO_SCREENSHOTS "")
if(BAIZE_HOMEPAGE)
    set(BAIZE_METAINFO_HOMEPAGE "  <url type=\"homepage\">${BAIZE_HOMEPAGE}</url>\n")
    configure_file(${BAIZE_PACKAGING_DIR}/metainfo_screenshots.xml.in
        ${CMAKE_BINARY_DIR}/packaging/metainfo_screenshots.xml @ONLY)
    file(READ ${CMAKE_BINARY_DIR}/packaging/metainfo_screenshots.xml BAIZE_METAINFO_SCREENSHOTS)
endif()
configure_file(${BAIZE_PACKAGING_DIR}/baize.metainfo.xml.in
    ${CMAKE_BINARY_DIR}/packaging/${BAIZE_APP_ID}.metainfo.xml @ONLY)
configure_file(${BAIZE_PACKAGING_DIR}/baize.6.in ${CMAKE_BINARY_DIR}/packaging/baize.6 @ONLY)
# Debian wants manual pages and changelogs compressed, without a time stamp.
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/packaging/baize.6.gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/packaging/baize.6 > ${CMAKE_BINARY_DIR}/packaging/baize.6.gz
    COMMAND gzip -9nc ${BAIZE_PACKAGING_DIR}/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/baize.6 ${BAIZE_PACKAGING_DIR}/changelog)
add_custom_target(desktop_files ALL DEPENDS ${BAIZE_ICON_DIR}/.stamp
    ${CMAKE_BINARY_DIR}/packaging/baize.6.gz)

install(TARGETS baize RUNTIME DESTINATION ${BAIZE_INSTALL_BINDIR})
install(DIRECTORY ${BAIZE_DATA_DIR}/ DESTINATION ${BAIZE_INSTALL_DATADIR}
        PATTERN ".stamp" EXCLUDE)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${BAIZE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${BAIZE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${BAIZE_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
        PATTERN ".stamp" EXCLUDE)
install(FILES ${CMAKE_BINARY_DIR}/packaging/baize.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${BAIZE_PACKAGING_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/baize)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME baize)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D billiards game: nine-ball, fifteen-ball and snooker")
set(CPACK_PACKAGE_DESCRIPTION
    "Baize is a single-player 3D billiards game. Pick a rack (nine-ball,\n"
    "fifteen-ball or snooker) and play it on one of three tables in a lit\n"
    "billiards room, with the mouse and keyboard or a gamepad.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${BAIZE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(BAIZE_HOMEPAGE)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BAIZE_HOMEPAGE})
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
