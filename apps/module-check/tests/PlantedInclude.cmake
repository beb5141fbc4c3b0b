# Copies the tree into SCRATCH, plants includes the module graph forbids and expects module-check to
# exit 1 naming each one. Each plant goes at a file's end, so its line number is the file's length.
# -DCHECKER=module-check -DGRAPH=module_graph.txt -DSOURCE=source tree -DSCRATCH=work folder
foreach(var CHECKER GRAPH SOURCE SCRATCH)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "PlantedInclude.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
foreach(folder engine kits game apps bench fuzz)
  if(IS_DIRECTORY "${SOURCE}/${folder}")
    file(COPY "${SOURCE}/${folder}" DESTINATION "${SCRATCH}")
  endif()
endforeach()

# plant(FOLDER MESSAGE_REGEX): appends the include to FOLDER's first .cpp and records what to expect.
set(planted "game/flow/LevelChanger.h")
set(expected "")
function(plant folder message)
  file(GLOB candidates RELATIVE "${SCRATCH}" "${SCRATCH}/${folder}/*.cpp")
  list(SORT candidates)
  if(NOT candidates)
    message(FATAL_ERROR "no .cpp in ${folder} to plant an include into")
  endif()
  list(GET candidates 0 file)
  file(APPEND "${SCRATCH}/${file}" "\n#include \"${planted}\"\n")
  # file(STRINGS) drops empty lines: count newlines instead.
  file(READ "${SCRATCH}/${file}" text)
  string(REGEX REPLACE "[^\n]" "" newlines "${text}")
  string(LENGTH "${newlines}" line)
  string(REPLACE "." "\\." file_regex "${file}")
  list(APPEND expected "${file_regex}:${line}: ${message}")
  set(expected "${expected}" PARENT_SCOPE)
endfunction()

plant(game/services "includes game/flow/LevelChanger\\.h of game_flow, which game_services(_ads)? does not link")
plant(engine/core "includes game/flow/LevelChanger\\.h, but engine/ must not include game/")

execute_process(COMMAND "${CHECKER}" --graph "${GRAPH}" --root "${SCRATCH}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 1)
  message(FATAL_ERROR "module-check exited ${status}, expected 1")
endif()
foreach(line IN LISTS expected)
  if(NOT output MATCHES "(^|\n)${line}\n")
    message(FATAL_ERROR "module-check did not report: ${line}")
  endif()
endforeach()
