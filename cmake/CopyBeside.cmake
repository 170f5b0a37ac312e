# Copies data files into a target's folder whenever they change (a copy made
# only when the program links again would leave an edited file behind). The
# copies of files no longer in the list (removed or renamed at their source)
# are removed when CMake runs again, which the globs that make the lists
# bring about at the next build: a program never reads a stale copy. Only
# copies this function made are removed, never what a program wrote beside
# itself.
function(pt_copy_beside target dir)
  set(copies)
  foreach(f IN LISTS ARGN)
    get_filename_component(fn ${f} NAME)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${f})
    add_custom_command(OUTPUT ${dir}/${fn}
      COMMAND ${CMAKE_COMMAND} -E copy ${f} ${dir}/${fn}
      DEPENDS ${f}
      COMMENT "Copying ${rel}")
    list(APPEND copies ${dir}/${fn})
  endforeach()
  set(made ${PROJECT_BINARY_DIR}/CMakeFiles/${target}_copies.txt)
  if(EXISTS ${made})
    file(STRINGS ${made} before)
    foreach(old IN LISTS before)
      if(old AND NOT old IN_LIST copies)
        file(REMOVE ${old})
      endif()
    endforeach()
  endif()
  list(JOIN copies "\n" lines)
  file(WRITE ${made} "${lines}\n")
  if(copies)
    add_custom_target(${target}_data DEPENDS ${copies})
    add_dependencies(${target} ${target}_data)
  endif()
endfunction()
