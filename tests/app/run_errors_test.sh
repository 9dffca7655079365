#!/bin/sh
# Run errors as a user meets them on the command line: each case runs browsalon with a fault in
# its input and checks the exit code and a line of what reached the console.
#   run_errors_test.sh BROWSALON SCRATCH_FOLDER
bin=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir/folder.rec" "$dir/no_assets"
echo "not a folder" >"$dir/file"
failed=0

# expect CODE TEXT ARGS...: browsalon ARGS exits with CODE and prints a line holding TEXT.
expect() {
  code=$1
  text=$2
  shift 2
  printed=$("$@" 2>&1)
  got=$?
  if [ "$got" -ne "$code" ] || ! printf '%s\n' "$printed" | grep -qF -- "$text"; then
    printf 'FAILED: %s\n  wanted exit %s and "%s", got exit %s:\n%s\n' "$*" "$code" "$text" \
      "$got" "$printed"
    failed=1
  fi
}

run="--headless --autoplay --levels 1 --size 108x192 --data-dir $dir/data"
# shellcheck disable=SC2086
{
  expect 2 "browsalon: --record $dir/folder.rec: is a folder, not a file" \
    "$bin" $run --out "$dir/out" --record "$dir/folder.rec"
  expect 2 "browsalon: --record $dir/file/run.rec: its folder $dir/file: exists and is not a folder" \
    "$bin" $run --out "$dir/out" --record "$dir/file/run.rec"
  expect 2 "browsalon: --replay $dir/absent.rec: no such file" \
    "$bin" $run --out "$dir/out" --replay "$dir/absent.rec"
  expect 2 "browsalon: --out $dir/file: exists and is not a folder" \
    "$bin" $run --out "$dir/file"
  expect 1 "can NOT find [config/level_config] of type [LevelConfig] in the assets folder [$dir/no_assets]" \
    env BROWSALON_ASSETS="$dir/no_assets" "$bin" $run --out "$dir/out"
}
# The run that stopped counted its stop as an error in its report.
if ! grep -q '"finished": false' "$dir/out/report.json" ||
  grep -q '^  "errors": 0' "$dir/out/report.json"; then
  echo "FAILED: the stopped run's report.json does not count its errors:"
  cat "$dir/out/report.json"
  failed=1
fi
exit $failed
