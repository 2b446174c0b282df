#!/bin/sh
# Progress that cannot be saved is said, on standard error and on the start screen, and a readable
# progress file in a folder that cannot be written is played on from, read-only:
#   1. a regular file where the data folder should be;
#   2. a folder holding a first solve, mounted read-only (or, for a user other than root, made
#      unwritable): the next solve starts from the gold already earned.
# Usage: unsaved_progress_test.sh PUSHERS PUSHERS-SIM LEVELS-DIR. Exits 77 (skipped) where no
# read-only folder can be made.
set -eu
pushers=$1 sim=$2 levels=$3
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# The stored solution of a level file (line 20) as taps.
taps() { sed -n 20p "$1"; }
# The game's first frames, its start screen dumped into $2.
game() { "$pushers" --data-dir "$1" --frames 12 --dump-on-frame 10 "$2" --no-sound; }

# 1. No folder at all.
echo "not a folder" > "$work/file"
game "$work/file" "$work/dump1" 2> "$work/err1" || fail "the game did not run: $(cat "$work/err1")"
grep -q "progress will not be saved in this session" "$work/err1" || fail "no warning on standard error"
grep -q '"text": "Progress will not be saved in this session' "$work/dump1/frame-10.json" ||
  fail "no notice on the start screen"

# 2. A readable progress file in a read-only folder.
data="$work/data"
# shellcheck disable=SC2046
"$sim" --data-dir "$data" "$levels/Beginner/1.txt" $(taps "$levels/Beginner/1.txt") | grep -q '"gold": 250' ||
  fail "the first solve did not pay 250"
readonly_run() {
  if [ "$(id -u)" != 0 ]; then
    chmod a-w "$data"
    "$@"
  elif unshare --mount --propagation private true 2> /dev/null; then
    unshare --mount --propagation private sh -c \
      'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" && exec "$@"' "$data" "$@"
  else
    echo "skipped: cannot make a read-only folder here (not root, and no mount namespace)"
    exit 77
  fi
}
# shellcheck disable=SC2046
PUSHERS_SIM_VERBOSE=1 readonly_run "$sim" --data-dir "$data" "$levels/Beginner/2.txt" \
  $(taps "$levels/Beginner/2.txt") > "$work/out2" 2> "$work/err2" || fail "pushers-sim failed: $(cat "$work/err2")"
grep -q '"gold": 500' "$work/out2" || fail "the read-only session did not start from the stored gold: $(cat "$work/out2")"
grep -q "was loaded read-only" "$work/err2" || fail "no read-only warning: $(cat "$work/err2")"
readonly_run "$pushers" --data-dir "$data" --frames 12 --dump-on-frame 10 "$work/dump2" --no-sound 2> "$work/err3" ||
  fail "the game did not run: $(cat "$work/err3")"
grep -q "was loaded read-only" "$work/err3" || fail "no read-only warning on standard error"
grep -q '"text": "Progress is read-only in this session' "$work/dump2/frame-10.json" ||
  fail "no read-only notice on the start screen"
echo "ok: memory-only and read-only sessions said so and played on from the stored progress"
