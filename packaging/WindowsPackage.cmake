# The Windows delivery: `cpack` in the windows build makes rankora-<version>-windows-x64.zip with
# rankora.exe, rankora-view.exe and the sample-board tool, the sample board's RANKORA.CFG and
# BACK1.BIN to start from, README.txt (packaging/README-windows.txt, for Windows sysops) and
# LICENSE.txt, the texts with CR LF line ends, all at its top. They are the install component
# "windows"; the zip holds that component alone, not the POSIX layout (bin/, share/) of the
# other install rules.
install(TARGETS rankora rankora-view rankora-sampleboard RUNTIME DESTINATION . COMPONENT windows)

include(packaging/SampleConfig.cmake)
if(NOT sample_files)
  message(WARNING "The zip will lack RANKORA.CFG and BACK1.BIN: the sample-board tool runs "
                  "through CMAKE_CROSSCOMPILING_EMULATOR, which the windows preset sets to wine")
endif()
install(FILES ${sample_files} DESTINATION . COMPONENT windows)

# rankora_windows_text(SOURCE NAME): SOURCE with CR LF line ends, as NAME at the top of the zip.
function(rankora_windows_text source name)
  file(READ ${PROJECT_SOURCE_DIR}/${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${CMAKE_BINARY_DIR}/${name} "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${source})
  install(FILES ${CMAKE_BINARY_DIR}/${name} DESTINATION . COMPONENT windows)
endfunction()
rankora_windows_text(packaging/README-windows.txt README.txt)
rankora_windows_text(LICENSE LICENSE.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME rankora)
set(CPACK_PACKAGE_FILE_NAME rankora-${PROJECT_VERSION}-windows-x64)
set(CPACK_COMPONENTS_ALL windows)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_WINDOWS_FILE_NAME rankora-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)
