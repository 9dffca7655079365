#!/bin/sh
# Installs the build tree into a fresh prefix and plays level 1 with the installed executable from
# another working folder: it must find its assets beside itself (PREFIX/share/browsalon), and the
# prefix must hold the icon (a 256x256 PNG), the desktop entry and the AppStream metadata.
#   install_test.sh BUILD_DIR WORK_DIR
set -eu
build=$1 work=$2
prefix=$work/prefix
rm -rf "$work" && mkdir -p "$work/elsewhere"
cmake --install "$build" --prefix "$prefix" >/dev/null
icon=$prefix/share/icons/hicolor/256x256/apps/browsalon.png
for file in bin/browsalon share/browsalon/English.txt share/browsalon/sounds \
            share/icons/hicolor/256x256/apps/browsalon.png \
            share/applications/com.browsalon.game.desktop \
            share/metainfo/com.browsalon.game.metainfo.xml share/doc/browsalon/copyright; do
  [ -e "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
# PNG signature, then the IHDR chunk's width and height (big-endian) at bytes 16..23.
header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
[ "$header" = "89504e470d0a1a0a0000000d4948445200000100""00000100" ] ||
  { echo "the icon is not a 256x256 PNG: $header"; exit 1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/com.browsalon.game.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$prefix/share/metainfo/com.browsalon.game.metainfo.xml"
fi

cd "$work/elsewhere"
env -u BROWSALON_ASSETS "$prefix/bin/browsalon" --headless --autoplay --levels 1 --out run \
  --data-dir data --size 240x427 2>"$work/log" || { cat "$work/log"; exit 1; }
grep -q "assets in $prefix/share/browsalon" "$work/log" ||
  { grep "assets in" "$work/log"; echo "the installed executable did not use $prefix/share/browsalon"; exit 1; }
grep -q '"finished": true' run/report.json || { echo "level 1 did not finish"; exit 1; }
echo "installed into $prefix and played level 1 from $work/elsewhere"
