#!/bin/sh
# The window mode on a machine without a display: exit 1 at once (within a second) with a message
# that says what to do, instead of running on a driver that shows nothing.
#   no_display_test.sh BROWSALON WORK_DIR
set -u
exe=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
start=$(date +%s%N)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$exe" --data-dir "$work/data" 2>"$work/err"
status=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
cat "$work/err"
[ "$status" -eq 1 ] || { echo "exit status $status, expected 1"; exit 1; }
grep -q "no display found.*start it from a desktop session, or use --headless" "$work/err" ||
  { echo "the message is missing"; exit 1; }
[ "$elapsed_ms" -lt 1000 ] || { echo "took $elapsed_ms ms, expected under 1000"; exit 1; }
echo "refused in $elapsed_ms ms"
