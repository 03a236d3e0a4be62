#!/usr/bin/env bash
# What ships: the stripped program plus content/ (a copy is stripped; the build's own binary
# keeps its symbols). A phone's package also carries the libraries the program loads from
# Bullet, Recast/Detour, SDL2, SQLite and tinygltf, which the second line adds, stripped.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build-release/fps}
copy=$(mktemp)
trap 'rm -f "$copy"' EXIT
stripped() { strip -o "$copy" "$1" && stat -c %s "$copy"; }
program=$(stripped "$binary")
content=$(find content -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
libraries=0
for library in $(ldd "$binary" | awk '/Bullet|LinearMath|Recast|Detour|SDL2|sqlite|tinygltf/ { print $3 }'); do
  libraries=$((libraries + $(stripped "$library")))
done
awk -v p="$program" -v c="$content" -v l="$libraries" 'BEGIN {
  m = 1048576
  printf "stripped program %.2f MiB + content/ %.2f MiB = %.2f MiB\n", p / m, c / m, (p + c) / m
  printf "with the libraries it loads from Bullet, Recast/Detour, SDL2, SQLite and tinygltf (%.2f MiB): %.2f MiB\n", l / m, (p + c + l) / m }'
