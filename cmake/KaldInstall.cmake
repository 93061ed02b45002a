# Where `cmake --install` (and `make install`, and the Debian package) puts things, relative to
# the prefix: the programs and tools in one folder, the man pages by section, and the README
# with the scheduling examples beside the rest of the documentation.
include(GNUInstallDirs)

set(KALD_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR}
    CACHE STRING "Folder for the programs and tools, relative to the prefix (Debian: games)")

set(KALD_INSTALLED_PROGRAMS kaldris kaldinst kaldunin kaldturn kaldcfg kaldstat)
set(KALD_INSTALLED_TOOLS kaldgen kalddump)
foreach(program ${KALD_INSTALLED_PROGRAMS} ${KALD_INSTALLED_TOOLS})
  # A program whose folder is missing from a partial checkout is left out, as the build does.
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${KALD_INSTALL_BINDIR})
  endif()
endforeach()

# The games (the programs) have their pages in section 6, the tools in section 1.
foreach(program ${KALD_INSTALLED_PROGRAMS})
  if(TARGET ${program})
    install(FILES man/${program}.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  endif()
endforeach()
foreach(tool ${KALD_INSTALLED_TOOLS})
  if(TARGET ${tool})
    install(FILES man/${tool}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()

install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        PATTERN "*~" EXCLUDE PATTERN ".*" EXCLUDE)
