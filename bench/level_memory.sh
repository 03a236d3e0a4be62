#!/usr/bin/env bash
# Peak memory in a level: fps --headless --scene NAME --frames 1200 on each campaign scene (each
# holds all eight levels of its campaign), 20 s of play.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build-release/fps}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for scene in Map1 Map2; do
  "$binary" --headless --scene "$scene" --frames 1200 --data-dir "$data" --json |
    sed -n "s/.*\"peakMemoryKb\":\([0-9]*\).*/peak memory of fps --headless --scene $scene --frames 1200: \1 KiB/p"
done
