# The browser build's libraries (Emscripten): SDL2, Bullet and FreeType built from Debian's
# sources by scripts/web-deps into BROWSALON_WEB_PREFIX, and the header-only libraries linked
# there from their Debian packages. /usr/include is never searched: its C library is not
# Emscripten's.

set(BROWSALON_WEB_PREFIX "" CACHE PATH "The prefix scripts/web-deps printed")
if(NOT BROWSALON_WEB_PREFIX OR NOT EXISTS "${BROWSALON_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "BROWSALON_WEB_PREFIX must name the prefix built by scripts/web-deps")
endif()
set(_web_include "${BROWSALON_WEB_PREFIX}/include")

# header_library(TARGET INCLUDE_DIR): an imported interface target over headers only.
function(browsalon_web_headers target dir)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${dir}")
endfunction()

browsalon_web_headers(glm::glm "${_web_include}")
browsalon_web_headers(nlohmann_json::nlohmann_json "${_web_include}")
browsalon_web_headers(cereal::cereal "${_web_include}")
browsalon_web_headers(PkgConfig::STB "${_web_include}/stb")
# Debian's libstb holds the codecs' code on the desktop; here they are compiled from its headers.
add_library(browsalon_web_stb STATIC "${PROJECT_SOURCE_DIR}/platform/web/stb_implementation.c")
target_include_directories(browsalon_web_stb SYSTEM PRIVATE "${_web_include}/stb")
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_LINK_LIBRARIES browsalon_web_stb)
# The GL entry points come from Emscripten's WebGL 2 bindings; there are no threads.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

add_library(SDL2::SDL2 INTERFACE IMPORTED GLOBAL)
set_target_properties(SDL2::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_web_include};${_web_include}/SDL2"
  INTERFACE_LINK_LIBRARIES "${BROWSALON_WEB_PREFIX}/lib/libSDL2.a")

add_library(Freetype::Freetype INTERFACE IMPORTED GLOBAL)
set_target_properties(Freetype::Freetype PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_web_include}/freetype2"
  INTERFACE_LINK_LIBRARIES "${BROWSALON_WEB_PREFIX}/lib/libfreetype.a")

add_library(browsalon_bullet INTERFACE)
target_include_directories(browsalon_bullet SYSTEM INTERFACE "${_web_include}/bullet")
target_link_libraries(browsalon_bullet INTERFACE
  "${BROWSALON_WEB_PREFIX}/lib/libBulletDynamics.a"
  "${BROWSALON_WEB_PREFIX}/lib/libBulletCollision.a"
  "${BROWSALON_WEB_PREFIX}/lib/libLinearMath.a")

# Emscripten's C++ library keeps the coroutine types under std::experimental (see
# platform/routines/routine.h); the compiler's note that this goes away is not ours to fix.
add_compile_options(-Wno-deprecated-experimental-coroutine)
