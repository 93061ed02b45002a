#!/usr/bin/env bash
# What the rollback journal's /SYNC costs: an ordinary day of kaldris against the same day with
# /SYNC, timed as pairs on one installed universe restored before every run, on the disk that
# holds WORK_DIR (a tmpfs would make every fsync free).
#
#   bench/journal_cost.sh [BUILD_DIR] [SECTORS] [PAIRS] [WORK_DIR]   (defaults: build 5000 15 .)
#
# Prints the median and the spread (lowest, highest) of the ratio /SYNC day : ordinary day.
set -euo pipefail

build=${1:-build}
sectors=${2:-5000}
pairs=${3:-15}
parent=${4:-.}
bin=$(cd "$build/bin" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../scripts/module-settings.sh
. "$root/scripts/module-settings.sh"
work=$(mktemp -d "$(cd "$parent" && pwd)/journal-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$bin/kaldgen" create "$work/host" "$sectors" 1 >/dev/null
mkdir "$work/module"
cd "$work/module"
write_module_settings KALDRIS.INI "$work/host/"
printf ' 45\r\n' >MAXHOPS.DAT
"$bin/kaldinst" >/dev/null </dev/null
"$bin/kaldris" /SEED:1 >/dev/null </dev/null  # the lanes are on disk from here on
cp -r "$work/host" "$work/host.start"
cp KALDRIS.UI KALDRIS.UI.start

restore() {
  rm -rf "$work/host" && cp -r "$work/host.start" "$work/host" && cp KALDRIS.UI.start KALDRIS.UI
  sync
}
# Wall-clock seconds of one run, from the shell's own clock (no process started to read it).
seconds() {
  local TIMEFORMAT=%R
  { time "$@" >/dev/null </dev/null; } 2>&1
}

ratios=()
for _ in $(seq "$pairs"); do
  restore
  plain=$(seconds "$bin/kaldris" /SEED:2)
  restore
  synced=$(seconds "$bin/kaldris" /SEED:2 /SYNC)
  ratios+=("$(awk -v a="$synced" -v b="$plain" 'BEGIN { printf "%.2f", a / b }')")
  echo "ordinary day ${plain}s, with /SYNC ${synced}s"
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '
  { r[NR] = $1 }
  END { printf "/SYNC day : ordinary day = %.2f (median of %d pairs; lowest %.2f, highest %.2f)\n",
               (NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2), NR, r[1], r[NR] }'
