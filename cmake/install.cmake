# The installed layout. The executable finds its files relative to itself, so the paths here
# and in the code go together:
#   <prefix>/bin/browsalon
#   <prefix>/share/browsalon/...                               the assets (Resources::Root)
#   <prefix>/share/icons/hicolor/256x256/apps/browsalon.png    the icon (also the window's)
#   <prefix>/share/applications/com.browsalon.game.desktop     the desktop menu entry
#   <prefix>/share/metainfo/com.browsalon.game.metainfo.xml    AppStream metadata
#   <prefix>/share/doc/browsalon/{copyright,changelog.gz}      what a Debian package carries
#   <prefix>/share/man/man6/browsalon.6.gz                     the manual page

set(BROWSALON_APP_ID com.browsalon.game)
set(_install_src "${PROJECT_SOURCE_DIR}/app/install")
set(_install_gen "${PROJECT_BINARY_DIR}/install")

install(TARGETS browsalon RUNTIME DESTINATION bin)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION share/browsalon)
install(FILES "${BROWSALON_ICON}" DESTINATION share/icons/hicolor/256x256/apps)
install(FILES "${_install_src}/${BROWSALON_APP_ID}.desktop" DESTINATION share/applications)

configure_file("${_install_src}/${BROWSALON_APP_ID}.metainfo.xml.in"
               "${_install_gen}/${BROWSALON_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${_install_gen}/${BROWSALON_APP_ID}.metainfo.xml" DESTINATION share/metainfo)

# Debian wants the changelog compressed with gzip -9n (no name, no time stamp: reproducible).
configure_file("${_install_src}/changelog.in" "${_install_gen}/changelog" @ONLY)
find_program(BROWSALON_GZIP gzip)
if(BROWSALON_GZIP)
  add_custom_command(
    OUTPUT "${_install_gen}/changelog.gz"
    COMMAND "${BROWSALON_GZIP}" -9nkf "${_install_gen}/changelog"
    DEPENDS "${_install_gen}/changelog"
    VERBATIM)
  add_custom_target(browsalon_changelog ALL DEPENDS "${_install_gen}/changelog.gz")
  install(FILES "${_install_gen}/changelog.gz" DESTINATION share/doc/browsalon)
endif()
install(FILES "${_install_src}/copyright" DESTINATION share/doc/browsalon)

# The manual page, gzipped the same way.
configure_file("${_install_src}/browsalon.6" "${_install_gen}/browsalon.6" @ONLY)
if(BROWSALON_GZIP)
  add_custom_command(
    OUTPUT "${_install_gen}/browsalon.6.gz"
    COMMAND "${BROWSALON_GZIP}" -9nkf "${_install_gen}/browsalon.6"
    DEPENDS "${_install_gen}/browsalon.6"
    VERBATIM)
  add_custom_target(browsalon_manual ALL DEPENDS "${_install_gen}/browsalon.6.gz")
  install(FILES "${_install_gen}/browsalon.6.gz" DESTINATION share/man/man6)
endif()
