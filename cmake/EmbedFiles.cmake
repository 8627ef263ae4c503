# Turns each file into a constant in the toolkit's byte-string form: a 32-bit 1,
# the 32-bit byte count, then the bytes.
#   embed_files(<out.cpp> <namespace> <name>=<file> ... [APART <name>=<file> ...])
# writes one definition per file; the declarations live in a hand-written header.
# The kernel maps a file's pages 64 KiB around each one the program reads, so
# what an ordinary start never reads (the renditions for other display scales)
# is named after APART: it goes to a section of its own, .lrodata.embedded,
# which the x86-64 linker places after all the program's other data in a
# segment of its own (other linkers keep it one block apart too), while what a start
# reads stays together with the rest of the read-only data.
function(embed_files out namespace)
  set(args "")
  set(apart "")
  foreach(arg IN LISTS ARGN)
    if(arg STREQUAL "APART")
      set(apart "=apart")
    else()
      string(REPLACE "=" ";" pair "${arg}")
      list(GET pair 1 file)
      list(APPEND depends "${file}")
      list(APPEND args "${arg}${apart}")
    endif()
  endforeach()
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DNAMESPACE=${namespace} "-DENTRIES=${args}"
            -P "${PROJECT_SOURCE_DIR}/cmake/EmbedFilesScript.cmake"
    DEPENDS ${depends} "${PROJECT_SOURCE_DIR}/cmake/EmbedFilesScript.cmake"
    COMMENT "Embedding pictures into ${out}"
    VERBATIM)
endfunction()
