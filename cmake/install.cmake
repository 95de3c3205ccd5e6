# The programs, their manual pages, the demo deck and the shell completion,
# in the places GNUInstallDirs names (a package build sets the prefix).
include(GNUInstallDirs)

set(korvel_programs korvel korvel-headless)
if(TARGET korvel-deck)
  list(APPEND korvel_programs korvel-deck)
endif()
install(TARGETS ${korvel_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(program ${korvel_programs})
  install(FILES ${CMAKE_SOURCE_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/korvel/examples
        FILES_MATCHING PATTERN "*.DEB" PATTERN "*.DET")

# bash-completion loads a completion by the command's name: one script
# serves all three programs.
foreach(program ${korvel_programs})
  install(FILES ${CMAKE_SOURCE_DIR}/completion/korvel.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
endforeach()

if(KORVEL_TESTS)
  # The sanitizers' runtime keeps the names of the objects it checks.
  if(KORVEL_SANITIZE)
    set(korvel_paths_kept sanitized)
  else()
    set(korvel_paths_kept clean)
  endif()
  add_test(NAME install COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh
                                ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${korvel_paths_kept})
  set_tests_properties(install PROPERTIES LABELS install TIMEOUT 60)
endif()
