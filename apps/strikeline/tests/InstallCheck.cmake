# Installs the build tree into PREFIX and plays the installed game headless from there: the program, its
# menu entry and icon are where a desktop looks, and the game reads the content installed beside it.
#   cmake -DBUILD=DIR -DPREFIX=DIR -DDATA=DIR -P InstallCheck.cmake
file(REMOVE_RECURSE "${PREFIX}" "${DATA}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE error)
if(status)
  message(FATAL_ERROR "cmake --install failed: ${error}")
endif()
foreach(file bin/strikeline share/applications/strikeline.desktop share/icons/hicolor/scalable/apps/strikeline.svg
             share/strikeline/content/scenes.json)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

execute_process(COMMAND "${PREFIX}/bin/strikeline" --headless --data-dir "${DATA}" --frames 5
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed game exited ${status}: ${out}${err}")
endif()

# Without its installed scene list the installed game must fail: it reads the content beside it, not
# the source tree's.
file(REMOVE "${PREFIX}/share/strikeline/content/scenes.json")
execute_process(COMMAND "${PREFIX}/bin/strikeline" --headless --data-dir "${DATA}" --frames 5
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "the installed game played without its installed content: ${out}${err}")
endif()
message(STATUS "installed game runs from ${PREFIX}")
