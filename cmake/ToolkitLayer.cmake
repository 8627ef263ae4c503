# toolkit_layer(NAME FOLDER): one layer of the toolkit, a static library of the
# .cpp files in FOLDER (relative to the calling CMakeLists.txt). Includes name
# a file by its path from src/. The program's build and the fuzz build both
# define the layers they need through here, so each compiles the same sources.
get_filename_component(XINGLAN_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/../src ABSOLUTE)

function(toolkit_layer name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${XINGLAN_SOURCE_ROOT})
endfunction()
