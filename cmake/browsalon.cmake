# Project-wide compile settings applied to our own targets only.

add_library(browsalon_options INTERFACE)
target_compile_options(browsalon_options INTERFACE -Wall -Wextra -Werror)
target_compile_definitions(browsalon_options INTERFACE
  GLM_FORCE_DEPTH_ZERO_TO_ONE_OFF
  # In the browser the assets are preloaded into the in-memory file system at /assets.
  $<IF:$<BOOL:${EMSCRIPTEN}>,BROWSALON_SOURCE_ASSETS="/assets",BROWSALON_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets">
  $<$<NOT:$<CONFIG:Release>>:BROWSALON_DEVELOPMENT_BUILD=1>)

if(BROWSALON_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_compile_options(browsalon_options INTERFACE ${_san})
  target_link_options(browsalon_options INTERFACE ${_san})
endif()

# browsalon_library(NAME DIR [DEPS ...]): a static library of every .cpp under DIR.
function(browsalon_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(_src)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC browsalon_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE browsalon_options ${ARG_DEPS})
  endif()
endfunction()
