#!/bin/sh
# Packs the build tree's install as a Debian package (CPack, no rebuild) into WORK_DIR, checks its
# file list with dpkg-deb -c and its control data, and runs lintian, which must report no error.
# Skipped (exit 77) without dpkg-deb, dpkg-shlibdeps or lintian.
#   package_test.sh BUILD_DIR WORK_DIR
set -eu
build=$1 work=$2
for tool in dpkg-deb dpkg-shlibdeps lintian cpack; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/browsalon_*_*.deb)
echo "built $deb"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
for file in /usr/bin/browsalon /usr/share/browsalon/English.txt /usr/share/browsalon/sounds/ \
            /usr/share/icons/hicolor/256x256/apps/browsalon.png \
            /usr/share/applications/com.browsalon.game.desktop \
            /usr/share/metainfo/com.browsalon.game.metainfo.xml \
            /usr/share/doc/browsalon/copyright /usr/share/doc/browsalon/changelog.gz; do
  grep -qx "$file" "$work/files" || { echo "missing from the package: $file"; cat "$work/files"; exit 1; }
done
# Nothing of the build machine (its source or build folders) may leak into the package.
if grep -v '^/usr/' "$work/files" | grep -qv '^/$'; then
  echo "files outside /usr:"; grep -v '^/usr/' "$work/files"; exit 1
fi
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libsdl2 libfreetype fonts-dejavu-core libc6; do
  echo "$depends" | grep -q "$lib" || { echo "Depends lacks $lib"; exit 1; }
done
lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
if grep -q '^E:' "$work/lintian.txt"; then
  echo "lintian reports errors"; exit 1
fi
