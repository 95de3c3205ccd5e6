# The programs, their manual pages, the demo deck and the shell completion,
# in the places GNUInstallDirs names (a package build sets the prefix).
include(GNUInstallDirs)

set(korvel_programs korvel korvel-headless korvel-deck korvel-console)
install(TARGETS ${korvel_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(program ${korvel_programs})
  install(FILES ${CMAKE_SOURCE_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/korvel/examples
        FILES_MATCHING PATTERN "*.DEB" PATTERN "*.DET")

# bash-completion loads a completion by the command's name: one script
# serves every program.
foreach(program ${korvel_programs})
  install(FILES ${CMAKE_SOURCE_DIR}/completion/korvel.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
endforeach()

if(KORVEL_TESTS)
  add_test(NAME install COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh
                                ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(install PROPERTIES LABELS install TIMEOUT 60)
  add_test(NAME completion COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/completion_test.sh
                                   ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(completion PROPERTIES LABELS install TIMEOUT 60)
endif()
