#!/usr/bin/env bash
# The autoplay bot's speed over every level from a fresh install: game seconds played over real
# seconds taken, headless, as the bot's summary line reports them (seed 1). A level the bot
# could not complete is named; the figure still counts its attempts.
set -uo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build-release/fps}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
lines=$("$binary" --headless --autoplay --seed 1 --data-dir "$data" 2>/dev/null)
grep '"result":"failed"' <<<"$lines" | sed -n 's/.*"campaign":"\([A-Za-z]*\)".*"level":\([0-9]*\).*/autoplay: \1 level \2 not completed/p'
sed -n 's/.*"cpuMsPerFrame":\([0-9.]*\).*"gameSeconds":\([0-9.]*\),"levels":\([0-9]*\),"realSeconds":\([0-9.]*\).*"timesRealTime":\([0-9.]*\).*/autoplay of \3 levels: \2 game seconds in \4 s, \5 times real time (\1 ms of CPU a frame)/p' <<<"$lines"
