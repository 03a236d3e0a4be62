#!/usr/bin/env bash
# Cold start: from starting fps to its first drawn main menu frame, in a window on a private
# Xvfb display (Mesa's software renderer). Five runs on a data folder made by the first one.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build-release/fps}
command -v Xvfb >/dev/null || { echo "cold start: Xvfb is not installed, skipped"; exit 0; }
data=$(mktemp -d)
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$data"' EXIT
sleep 1
for run in 1 2 3 4 5 6; do
  DISPLAY=$display "$binary" --frames 2 --screenshot "$data/shot.png" --data-dir "$data" 2>&1 |
    sed -n "s/^first frame shown \([0-9]*\) ms after start/cold start, run $run: \1 ms/p"
done
