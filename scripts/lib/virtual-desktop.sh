# Sourced by the demo scripts and the tests that need a real window system: a
# virtual X display (Xvfb) with the openbox window manager, as on a player's
# desktop. What it starts ends when the sourcing script ends.
#
#   virtual_desktop_start SIZE [NUMBER]
#       Xvfb at SIZE (WxHxDEPTH) on display :NUMBER, or on a free display Xvfb
#       picks itself when no number is given, then openbox; waits until openbox
#       has announced itself on the root window. Exports DISPLAY. Returns 1
#       with the reason on the error stream when either does not come up.
#   virtual_desktop_missing
#       Prints what is not installed (Xvfb, openbox, xprop); empty when all is.
#   virtual_desktop_pids
#       The array of processes ended at exit; callers add their own to it.

virtual_desktop_pids=()
virtual_desktop_dir=""

virtual_desktop_stop() {
  for pid in "${virtual_desktop_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "$virtual_desktop_dir" ]; then rm -rf "$virtual_desktop_dir"; fi
}

virtual_desktop_missing() {
  local missing=()
  command -v Xvfb >/dev/null 2>&1 || missing+=("Xvfb (package xvfb)")
  command -v openbox >/dev/null 2>&1 || missing+=("openbox (package openbox)")
  command -v xprop >/dev/null 2>&1 || missing+=("xprop (package x11-utils)")
  echo "${missing[*]}"
}

virtual_desktop_start() {
  local size="$1" number="${2:-}"
  virtual_desktop_dir="$(mktemp -d)"
  trap virtual_desktop_stop EXIT
  if [ -n "$number" ]; then
    Xvfb ":$number" -screen 0 "$size" -nolisten tcp >"$virtual_desktop_dir/xvfb.log" 2>&1 &
    virtual_desktop_pids+=($!)
    echo "$number" >"$virtual_desktop_dir/display"
  else
    # Xvfb writes the display number it picked once it accepts connections.
    Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$virtual_desktop_dir/display" \
      >"$virtual_desktop_dir/xvfb.log" 2>&1 &
    virtual_desktop_pids+=($!)
  fi
  local _
  for _ in $(seq 200); do
    [ -s "$virtual_desktop_dir/display" ] && xprop -display ":$(head -n 1 "$virtual_desktop_dir/display")" \
      -root >/dev/null 2>&1 && break
    sleep 0.05
  done
  if [ ! -s "$virtual_desktop_dir/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$virtual_desktop_dir/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(head -n 1 "$virtual_desktop_dir/display")"

  openbox --sm-disable >"$virtual_desktop_dir/openbox.log" 2>&1 &
  virtual_desktop_pids+=($!)
  # A window manager announces itself with _NET_SUPPORTING_WM_CHECK.
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  echo "openbox did not start:" >&2
  cat "$virtual_desktop_dir/openbox.log" >&2
  return 1
}
