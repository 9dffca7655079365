#!/bin/sh
# scripts/check-routines on small sources: it names each co_await statement that holds a lambda,
# whatever the lambda becomes and however the statement is laid out, and passes subscripts,
# lambdas in statements of their own, and lambdas only mentioned in comments or strings.
#   check_routines_test.sh CHECK_ROUTINES WORK_DIR
set -u
check=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
cat >"$work/bad.cpp" <<'SOURCE'
Routine Bad(Handle<Panel> panel) {
  co_await Load(name, [panel](std::unique_ptr<Texture2D> t) { panel->Show(std::move(t)); });
  co_await WaitUntil([panel] { return panel->Ready(); });
  co_await Load(
      Name(level, true),
      [panel, level](auto t) {
        if (panel) panel->Show(level, std::move(t));
      });
  if (co_await Ask([=] { return 1; })) {}
}
SOURCE
cat >"$work/good.cpp" <<'SOURCE'
Routine Good(Handle<Panel> panel, std::vector<Routine> loads) {
  Routine load = Load(name, [panel](std::unique_ptr<Texture2D> t) { panel->Show(std::move(t)); });
  co_await std::move(load);
  co_await std::move(loads[0]);
  co_await WaitForSeconds(steps[1] * 0.5);
  // co_await Load(name, [panel] {});
  co_await Say("co_await [x] { }");
  auto later = [panel] { return panel->Ready(); };
}
SOURCE
out=$("$check" "$work/bad.cpp" 2>&1)
status=$?
echo "$out"
[ "$status" -eq 1 ] || { echo "bad.cpp: exit status $status, expected 1"; exit 1; }
for line in 2 3 4 9; do
  echo "$out" | grep -q "bad.cpp:$line: co_await" || { echo "bad.cpp:$line not named"; exit 1; }
done
[ "$(echo "$out" | grep -c 'bad.cpp:')" -eq 4 ] || { echo "bad.cpp: other lines named"; exit 1; }
out=$("$check" "$work/good.cpp" 2>&1)
status=$?
echo "$out"
[ "$status" -eq 0 ] || { echo "good.cpp: exit status $status, expected 0"; exit 1; }
