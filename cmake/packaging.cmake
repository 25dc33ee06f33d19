# Installation (cmake --install) and the Debian package (cpack -G DEB, scripts/build-deb.sh).
include(GNUInstallDirs)
set(qtr_programs qtrprog qtrsim)
if(TARGET ${QTR_EDITION})
  list(APPEND qtr_programs ${QTR_EDITION})
  if(QTR_ALL_EDITIONS)
    foreach(code qtr20p qtr20-all qtr20repair qtr20s qtr20s1 qtr23 qtr23a qtr23k qtr23v qtr668 wnb23 lyd12
                 dalvo5100 sabin20p ord20 m7-446 ZB)
      if(TARGET ${code} AND NOT code STREQUAL QTR_EDITION)
        list(APPEND qtr_programs ${code})
      endif()
    endforeach()
  endif()
endif()
install(TARGETS ${qtr_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The programs look for language.sys beside themselves, then in ../share/qtrprog.
install(FILES res/language.sys DESTINATION ${CMAKE_INSTALL_DATADIR}/qtrprog)
install(FILES packaging/linux/qtrprog.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES res/icons/qtrprog.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
install(FILES packaging/linux/copyright packaging/linux/README.Debian
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qtrprog)

# The manual page from qtrprog's help text, and the Debian changelog, both compressed as Debian wants.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/qtrprog.1.gz
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/make-manpage.sh $<TARGET_FILE:qtrprog> ${QTR_VERSION}
          ${CMAKE_BINARY_DIR}/qtrprog.1.gz
  DEPENDS qtrprog ${CMAKE_SOURCE_DIR}/scripts/make-manpage.sh)
string(TIMESTAMP qtr_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${CMAKE_BINARY_DIR}/changelog
  "qtrprog (${QTR_VERSION}) unstable; urgency=medium\n\n  * Release ${QTR_VERSION}.\n\n"
  " -- qtrprog developers <qtrprog@example.net>  ${qtr_changelog_date}\n")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/changelog)
add_custom_target(package_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/qtrprog.1.gz ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/qtrprog.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qtrprog)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qtrprog)
set(CPACK_PACKAGE_VERSION ${QTR_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programmer for hand-held two-way radios")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Reads the configuration memory of hand-held two-way radios over a serial
cable, edits channels, tones, scan options and features, writes and verifies
it, and keeps configurations as files. Desktop program (qtr20p), command line
(qtrprog) and a simulated radio on a pseudo-terminal (qtrsim). Serial ports
belong to the group dialout: add the user to it.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "qtrprog developers <qtrprog@example.net>")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries: the platform plugins, a CJK font and Qt's Chinese texts (README "Packaging").
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_PACKAGE_CONTACT "qtrprog@example.net")
include(CPack)
