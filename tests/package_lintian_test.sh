#!/usr/bin/env bash
# Builds the Debian package from the build tree into a temporary folder and
# checks it with lintian: no errors allowed.
#   package_lintian_test.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$out" && cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1) || {
  cat "$out/cpack.log"
  exit 1
}
deb=$(ls "$out"/*.deb)
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
# A build that reads the screen recommends the model it reads with.
if grep -q '^ORVALIN_WITH_OCR:BOOL=ON' "$build/CMakeCache.txt"; then
  dpkg-deb --field "$deb" Recommends | grep -qw tesseract-ocr-chi-sim || {
    echo "FAIL: the package does not recommend tesseract-ocr-chi-sim" >&2
    exit 1
  }
fi
# Errors fail the test; warnings are shown for whoever reads the log.
lintian --fail-on error --tag-display-limit 0 "$deb"
