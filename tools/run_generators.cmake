# Runs every tools/gen_content*.py with the output folder.
file(GLOB gens ${TOOLS}/gen_content*.py)
foreach(g ${gens})
  execute_process(COMMAND ${PYTHON} ${g} --out ${OUT} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "content generator failed: ${g}")
  endif()
endforeach()
