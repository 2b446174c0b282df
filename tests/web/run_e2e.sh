#!/usr/bin/env bash
# The browser end-to-end test as ctest runs it: builds the web files when they are missing or out
# of date (scripts/web; PUSHERS_WEB_SITE names a folder of built files to play instead), installs
# the pinned driver (npm ci, into OUT), and plays the game in Debian's chromium (e2e.mjs).
# Skipped, with exit status 77, only where the web build cannot be made here (no emcc, node or
# chromium); under CI (CI=true) that is a failure instead.
# Usage: run_e2e.sh SOURCE_DIR OUT_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
out=$2
mkdir -p "$out"
rm -f "$out/figures.txt"  # a skipped run leaves no figures of an earlier one

missing=()
for tool in emcc node npm; do command -v "$tool" >/dev/null || missing+=("$tool"); done
[ -n "${PUSHERS_CHROMIUM:-}" ] || command -v chromium >/dev/null || command -v chromium-browser >/dev/null ||
  missing+=(chromium)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "${CI:-}" = true ]; then
    echo "web end-to-end: ${missing[*]} not installed (scripts/setup installs them)" >&2
    exit 1
  fi
  echo "web end-to-end: skipped, the web build is not set up here (no ${missing[*]}; scripts/setup installs them)"
  exit 77
fi

site=${PUSHERS_WEB_SITE:-}
if [ -z "$site" ]; then
  "$src/scripts/web"
  site=$src/build/web/site
fi

# The driver's packages, installed again only when the lock file changed.
modules=$out/npm
if ! cmp -s "$src/tests/web/package-lock.json" "$modules/package-lock.json" || [ ! -d "$modules/node_modules" ]; then
  rm -rf "$modules"
  mkdir -p "$modules"
  cp "$src/tests/web/package.json" "$src/tests/web/package-lock.json" "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error)
fi

PUSHERS_WEB_MODULES=$modules exec node "$src/tests/web/e2e.mjs" --site "$site" --levels "$src/levels" --out "$out"
