#!/usr/bin/env bash
# Runs a test program on a virtual X display of its own under the openbox
# window manager (scripts/lib/virtual-desktop.sh), for the tests of what only
# a real window system shows: stacking, focus, frames, windows that move.
# Skips (exit 77) with a message when Xvfb, openbox or xprop is missing.
#   run_on_virtual_desktop.sh TEST-PROGRAM [ARGUMENTS...]
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/virtual-desktop.sh"

missing="$(virtual_desktop_missing)"
if [ -n "$missing" ]; then
  echo "SKIPPED: not installed: $missing; the tests on a real X display need them"
  exit 77
fi
virtual_desktop_start 1280x800x24 || exit 1
QT_QPA_PLATFORM=xcb "$@"
