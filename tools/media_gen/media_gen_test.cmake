# Runs media_gen twice and checks that both runs give the same bytes, that they
# match the committed Data/ (so Data/ is what the generator makes), that every
# texture carries its full mip chain, and that the agent mesh stays within the
# triangle budget of instanced drawing on a software rasteriser.
#   cmake -DMEDIA_GEN=... -DDATA_DIR=... -DWORK_DIR=... -P media_gen_test.cmake
cmake_policy(VERSION 3.25)
foreach(required MEDIA_GEN DATA_DIR WORK_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "media_gen_test.cmake needs -D${required}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
foreach(run first second)
  execute_process(COMMAND "${MEDIA_GEN}" "${WORK_DIR}/${run}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "media_gen failed (${status}) writing ${WORK_DIR}/${run}")
  endif()
endforeach()

# file | mip levels | caps2 (0xFE00: cube map with all six faces)
set(cases
  "Models/agent.x|0|0"
  "Models/missile1-color.dds|10|0"
  "Models/missile1-normal.dds|10|0"
  "Textures/biggerStars.dds|10|65024")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 mipLevels)
  list(GET fields 2 caps2)

  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/first/${name}" "${WORK_DIR}/second/${name}"
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${name}: two runs of media_gen wrote different bytes; the generator is not deterministic")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/first/${name}" "${DATA_DIR}/${name}"
                  RESULT_VARIABLE stale)
  if(stale)
    message(FATAL_ERROR "Data/${name} differs from what media_gen writes; run media_gen <repo>/Data")
  endif()

  if(mipLevels GREATER 0)
    # Little-endian 32-bit fields of the DDS header: mip count at byte 28, caps2 at 112.
    foreach(field "28|${mipLevels}|mip count" "112|${caps2}|caps2")
      string(REPLACE "|" ";" headerField "${field}")
      list(GET headerField 0 offset)
      list(GET headerField 1 expected)
      list(GET headerField 2 label)
      file(READ "${WORK_DIR}/first/${name}" hex OFFSET ${offset} LIMIT 4 HEX)
      string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" bigEndian "${hex}")
      math(EXPR value "0x${bigEndian}")
      if(NOT value EQUAL expected)
        message(FATAL_ERROR "${name}: ${label} is ${value}, expected ${expected}")
      endif()
    endforeach()
  endif()
endforeach()

# The face list of the Mesh itself is the one before MeshNormals repeats it.
# Semicolons separate CMake list items, so the .x separators are swapped out first.
file(READ "${WORK_DIR}/first/Models/agent.x" mesh)
string(REPLACE ";" "|" mesh "${mesh}")
string(FIND "${mesh}" "MeshNormals" normalsAt)
string(SUBSTRING "${mesh}" 0 ${normalsAt} positionsAndFaces)
string(REGEX MATCHALL "\n  3\\|[0-9]+,[0-9]+,[0-9]+\\|" faces "${positionsAndFaces}")
list(LENGTH faces triangleCount)
if(triangleCount EQUAL 0 OR triangleCount GREATER 48)
  message(FATAL_ERROR "agent.x has ${triangleCount} triangles; the budget is 1 to 48")
endif()
message(STATUS "media_gen: deterministic, matches Data/, agent.x has ${triangleCount} triangles")
