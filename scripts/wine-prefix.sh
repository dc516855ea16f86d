# Sourced by the Windows test scripts: a Wine prefix made afresh, and a
# wineserver that stays up for all of the run's programs (each would else
# start its own), ended with the run.

new_wine_prefix() {
  local prefix="$1"
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
  mkdir -p "$prefix"
  WINEPREFIX="$prefix" wineserver -p
  WINEPREFIX="$prefix" timeout 300 wineboot --init
}

end_wine_prefix() {
  WINEPREFIX="$1" wineserver -k 2>/dev/null || true
}
