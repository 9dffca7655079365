# The Debian package (scripts/package): CPack's DEB generator over the install rules, with the
# dependencies read from the shared libraries the executable links (dpkg-shlibdeps) plus what it
# opens by path: the UI font and Mesa's drivers.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME browsalon)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Brow Salon developers")
set(CPACK_PACKAGE_CONTACT "The Brow Salon developers <developers@browsalon.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "eyebrow salon game: shape, shave and microblade brows")
# The extended description, in lines of at most 80 characters as Debian wants them.
set(CPACK_PACKAGE_DESCRIPTION
    "A touch-driven 3D game set in an eyebrow microblading salon. Each level\n"
    "is one customer: trace the guide lines on her brow, shave the stray hairs,\n"
    "pick a pigment and draw hair strokes with the blade, build up and smooth\n"
    "the cream, then see her reaction beside the before and after photos.\n"
    "Play with the mouse or a touch screen.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian's games section expects the executable in /usr/games; this package keeps the install's
# layout (/usr/bin, which the installed executable's asset lookup relies on), so it goes in misc.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
