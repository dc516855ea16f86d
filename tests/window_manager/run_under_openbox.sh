#!/usr/bin/env bash
# Runs a test program on a virtual X display of its own (Xvfb, on the first
# free display number) under the openbox window manager, for the tests of
# what a real window manager does with the program's windows: stacking,
# focus, frames. Skips (exit 77) with a message when Xvfb is not installed.
#   run_under_openbox.sh TEST-PROGRAM [ARGUMENTS...]
set -u

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb is not installed (it is in package xvfb); the window-manager tests need it"
  exit 77
fi

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number into the file.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)

# The test waits for the window manager itself (it reads the root window).
QT_QPA_PLATFORM=xcb "$@"
status=$?
if [ "$status" -ne 0 ]; then
  echo "openbox said:" >&2
  cat "$work/openbox.log" >&2
fi
exit "$status"
