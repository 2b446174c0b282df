#!/usr/bin/env bash
# The web build's libraries are built once: after a build, scripts/web-deps finds every one of
# them done (its stamp holds the recipe it would build with), so a second build builds none.
# Skipped (77) until a web build has been made (scripts/test makes one before the tests).
# Usage: deps_kept_test.sh SOURCE_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
if [ ! -d "$src/build/web/deps/prefix" ]; then
  echo "web libraries: skipped, no web build yet (scripts/web makes one)"
  exit 77
fi
"$src/scripts/web-deps" --check
