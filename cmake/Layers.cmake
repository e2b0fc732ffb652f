# Shared compile settings for every target of the project.
add_library(pelloran_options INTERFACE)
target_compile_options(pelloran_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Wunused -Woverloaded-virtual -Wconversion -Wsign-conversion -Wnull-dereference
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(PELLORAN_WERROR)
  target_compile_options(pelloran_options INTERFACE -Werror)
endif()
target_include_directories(pelloran_options INTERFACE ${PROJECT_SOURCE_DIR})

# pelloran_layer(NAME DEPS ...): one static library per layer folder, from the
# sources found in it. Includes are written from the repository root
# ("platform/engine/GameObject.h").
function(pelloran_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/${name}/*.cpp ${PROJECT_SOURCE_DIR}/${name}/*.h)
  set(target pelloran_${name})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC pelloran_options ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE pelloran_options ${ARG_DEPS})
  endif()
endfunction()
