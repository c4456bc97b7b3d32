# What an install and the packages hold besides the programs and their manual pages: the README,
# the licence, a sample configuration (the sample board's RANKORA.CFG with the BACK1.BIN that its
# BinFile bulletins lay their lists over), the copyright note and the changelog, all in
# share/doc/rankora. Then the packages: a .deb named rankora, its dependencies found by
# dpkg-shlibdeps, and a .tar.gz.
#   cpack --config build/default/CPackConfig.cmake -B build/default/packages

include(packaging/SampleConfig.cmake)

set(RANKORA_PACKAGE_CONTACT "Rankora developers <rankora@example.org>"
  CACHE STRING "Maintainer of the packages: name <address>")
configure_file(packaging/changelog.in packaging/changelog @ONLY)
rankora_gzip(changelog ${PROJECT_BINARY_DIR}/packaging/changelog)
add_custom_target(changelog ALL DEPENDS ${changelog})
add_dependencies(installable changelog)

install(FILES README.md LICENSE packaging/copyright ${changelog} ${sample_files}
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/rankora)

set(CPACK_PACKAGE_NAME rankora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Rankora developers")
set(CPACK_PACKAGE_CONTACT ${RANKORA_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-user bulletins for a Renegade BBS")
set(CPACK_PACKAGE_DESCRIPTION [[
Rankora reads a Renegade board's RENEGADE.DAT and USERS.DAT, ranks the users
in seven statistics (kilobytes and files uploaded and downloaded, messages
posted, calls, posts per call) and writes up to seven colour-coded bulletin
screens for callers to see: each as a .MSG file and as the .ANS and .ASC files
that Renegade's menus show. Run it from the board's nightly event;
'rankora /C' opens a full-screen editor for its settings.]])
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_FILE_NAME rankora-${PROJECT_VERSION}-linux-x86_64)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
include(CPack)
