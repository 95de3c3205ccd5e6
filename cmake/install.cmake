# The programs, their manual pages, the demo deck, the audience files and the
# shell completion, in the places GNUInstallDirs names (a package build sets
# the prefix).
include(GNUInstallDirs)

set(korvel_programs korvel korvel-headless korvel-deck korvel-console korvel-broadcast)
install(TARGETS ${korvel_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(program ${korvel_programs})
  install(FILES ${CMAKE_SOURCE_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/korvel/examples
        FILES_MATCHING PATTERN "*.DEB" PATTERN "*.DET" PATTERN "generator" EXCLUDE)

# What an audience needs beside korvel (the presenter console is among the
# programs above): the tmux setup for viewers on terminals, the page for
# viewers in browsers through websocketd (the player's own files come from
# npm, see the README) and the broadcast's viewer page.
install(FILES ${CMAKE_SOURCE_DIR}/audience/korvel-tmux.conf
        DESTINATION ${CMAKE_INSTALL_DATADIR}/korvel/audience)
install(FILES ${CMAKE_SOURCE_DIR}/audience/web/index.html ${KORVEL_VIEWER_PAGE}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/korvel/audience/web)
# The broadcast's server: nginx with nchan, started from this file.
install(FILES ${CMAKE_SOURCE_DIR}/audience/nchan/korvel.conf
        DESTINATION ${CMAKE_INSTALL_DATADIR}/korvel/audience/nchan)

# bash-completion loads a completion by the command's name: one script
# serves every program.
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
  add_test(NAME show_links COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/show_links_test.sh
    $<TARGET_FILE:korvel> $<TARGET_FILE:korvel-headless> $<TARGET_FILE:korvel-broadcast>)
  set_tests_properties(show_links PROPERTIES LABELS install SKIP_RETURN_CODE 77)
  add_test(NAME install COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh
                                ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${korvel_paths_kept})
  set_tests_properties(install PROPERTIES LABELS install TIMEOUT 60)
  add_test(NAME completion COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/completion_test.sh
                                   ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(completion PROPERTIES LABELS install TIMEOUT 60 SKIP_RETURN_CODE 77)
endif()
