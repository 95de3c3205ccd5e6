# The programs, their manual pages, the demo deck and the shell completion,
# in the places GNUInstallDirs names (a package build sets the prefix).
include(GNUInstallDirs)

install(TARGETS korvel korvel-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET korvel-deck)
  install(TARGETS korvel-deck RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${CMAKE_SOURCE_DIR}/man/korvel.1 ${CMAKE_SOURCE_DIR}/man/korvel-headless.1
              ${CMAKE_SOURCE_DIR}/man/korvel-deck.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/korvel/examples
        FILES_MATCHING PATTERN "*.DEB" PATTERN "*.DET")

# bash-completion loads a completion by the command's name: one script
# serves all three programs.
foreach(program korvel korvel-headless korvel-deck)
  install(FILES ${CMAKE_SOURCE_DIR}/completion/korvel.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
endforeach()

if(KORVEL_TESTS)
  add_test(NAME install COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh
                                ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(install PROPERTIES LABELS install TIMEOUT 60)
endif()
