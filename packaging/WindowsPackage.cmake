# The Windows delivery: `cpack` in the windows build makes rankora-<version>-windows-x64.zip with
# rankora.exe, the README as a text file with CR LF line ends, and the sample-board tool, all at
# its top. They are the install component "windows"; the zip holds that component alone, not the
# POSIX layout (bin/, share/) of the other install rules.
install(TARGETS rankora rankora-sampleboard RUNTIME DESTINATION . COMPONENT windows)

set(readme_txt ${CMAKE_BINARY_DIR}/README.txt)
file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
string(REPLACE "\r\n" "\n" readme "${readme}")
string(REPLACE "\n" "\r\n" readme "${readme}")
file(WRITE ${readme_txt} "${readme}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
install(FILES ${readme_txt} DESTINATION . COMPONENT windows)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME rankora)
set(CPACK_PACKAGE_FILE_NAME rankora-${PROJECT_VERSION}-windows-x64)
set(CPACK_COMPONENTS_ALL windows)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_WINDOWS_FILE_NAME rankora-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
