#!/bin/sh
# The window mode on a machine without a display: exit 1 at once with a message that says what
# to do, instead of running on a driver that shows nothing. "At once" is within a second beyond
# what the same executable takes to print its version, so a loaded machine or a sanitizer build's
# slow start does not count against it.
#   no_display_test.sh BROWSALON WORK_DIR
set -u
exe=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
start=$(now_ms)
"$exe" --version >/dev/null
baseline_ms=$(( $(now_ms) - start ))
start=$(now_ms)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$exe" --data-dir "$work/data" 2>"$work/err"
status=$?
elapsed_ms=$(( $(now_ms) - start ))
cat "$work/err"
[ "$status" -eq 1 ] || { echo "exit status $status, expected 1"; exit 1; }
grep -q "no display found.*start it from a desktop session, or use --headless" "$work/err" ||
  { echo "the message is missing"; exit 1; }
[ "$elapsed_ms" -lt $(( baseline_ms + 1000 )) ] ||
  { echo "took $elapsed_ms ms (--version: $baseline_ms ms), expected under a second more"; exit 1; }
echo "refused in $elapsed_ms ms (--version: $baseline_ms ms)"
