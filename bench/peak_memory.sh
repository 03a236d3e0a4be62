#!/usr/bin/env bash
# Peak memory of a whole headless run: fps --headless --frames 600 on the shipped menu.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build-release/fps}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$binary" --headless --frames 600 --data-dir "$data" --json |
  sed -n 's/.*"peakMemoryKb":\([0-9]*\).*/peak memory of fps --headless --frames 600: \1 KiB/p'
