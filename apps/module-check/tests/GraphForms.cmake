# Configures the project in graph/ with the helpers and compares the module graph it writes.
# -DHELPERS=StrikeHelpers.cmake -DGENERATOR=... -DSCRATCH=work folder
set(project "${CMAKE_CURRENT_LIST_DIR}/graph")
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${project}" -B "${SCRATCH}" -G "${GENERATOR}"
                        "-DSTRIKE_HELPERS=${HELPERS}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring ${project} failed:\n${output}")
endif()
file(READ "${SCRATCH}/module_graph.txt" written)
file(READ "${project}/expected_graph.txt" expected)
string(REPLACE "@ROOT@" "${project}" expected "${expected}")
if(NOT written STREQUAL expected)
  message(FATAL_ERROR "module_graph.txt differs.\n--- written:\n${written}--- expected:\n${expected}")
endif()
