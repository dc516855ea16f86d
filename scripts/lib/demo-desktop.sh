# Sourced by the demo scripts (reading-demo, bank-care-demo): Orvalin started
# on the virtual desktop (virtual-desktop.sh) on a scratch copy of the shipped
# bank with settings of its own, "速查" open. Everything started here ends, and
# the scratch folder goes, when the script ends.
#
#   demo_build BUILD            builds what the demo runs; sets $root, $build, $work
#   demo_desktop NUMBER SIZE    Xvfb on :NUMBER at SIZE (WxHxDEPTH) with openbox
#   demo_orvalin_lookup         starts Orvalin with "速查"; sets $lookup (its window),
#                               the main window minimized as while playing
#   demo_pids                   processes the demo starts itself, ended at exit
#   find_window PATTERN         the first window whose name matches, once it is there

source "$(dirname "${BASH_SOURCE[0]}")/virtual-desktop.sh"

demo_pids=()
demo_cleanup() {
  for pid in "${demo_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  virtual_desktop_stop
  if [ -n "${work:-}" ]; then rm -rf "$work"; fi
}

# (xdotool's own --sync fails when a window goes away while it searches, as
# some do while a program starts.)
find_window() {
  local found=""
  for _ in $(seq 300); do
    found="$(xdotool search --name "$1" 2>/dev/null | head -n 1)" || true
    [ -n "$found" ] && break
    sleep 0.2
  done
  [ -n "$found" ] && echo "$found"
}

demo_build() {
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  build="${1:-build}"
  case "$build" in /*) ;; *) build="$root/$build" ;; esac
  cmake --build "$build" --target orvalin default_bank
  work="$(mktemp -d)"
  trap demo_cleanup EXIT
}

demo_desktop() {
  virtual_desktop_start "$2" "$1"
  # After virtual_desktop_start, which sets its own: the demo's ends it too.
  trap demo_cleanup EXIT
}

demo_orvalin_lookup() {
  cp "$build/bin/orvalin" "$build/data/faq.db" "$work/"
  mkdir -p "$work/config"
  (cd "$work" && XDG_CONFIG_HOME="$work/config" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb exec ./orvalin --lookup \
    >"$work/orvalin.log" 2>&1) &
  demo_pids+=($!)
  lookup="$(find_window '^速查$')"
  find_window '^Orvalin' >/dev/null
  local main
  for main in $(xdotool search --name '^Orvalin' 2>/dev/null || true); do
    xdotool windowminimize "$main" 2>/dev/null || true
  done
}
