#!/usr/bin/env bash
# Times whole runs of kaldris on a generated universe:
#   - reading all host files once (the floor any run stands on),
#   - a day that first builds the space lanes from scratch with a maximum course length of 255,
#   - an ordinary day (lanes already on disk).
#
#   scripts/time-daily-run.sh [BUILD_DIR] [SECTORS] [SEED] [REPEATS]   (defaults: build 5000 1 5)
#
# Needs BUILD_DIR/bin/kaldgen, kaldinst and kaldris. Everything happens in a temporary folder.
# Each figure is the best of REPEATS runs, in milliseconds of wall-clock time.
set -euo pipefail

build=${1:-build}
sectors=${2:-5000}
seed=${3:-1}
repeats=${4:-5}
bin=$(cd "$build/bin" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=module-settings.sh
. "$root/scripts/module-settings.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for program in kaldgen kaldinst kaldris; do
  [ -x "$bin/$program" ] || { echo "missing $bin/$program (make build)" >&2; exit 2; }
done

now_ns() { date +%s%N; }
# Best wall-clock time of a command over the repeats, in milliseconds with one decimal; the
# optional "before" command runs untimed ahead of each repeat.
best_ms() {
  local before=$1
  shift
  local best=""
  for _ in $(seq "$repeats"); do
    eval "$before"
    local start end took
    start=$(now_ns)
    "$@" >/dev/null </dev/null
    end=$(now_ns)
    took=$((end - start))
    if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
  done
  awk -v ns="$best" 'BEGIN { printf "%.1f", ns / 1e6 }'
}

"$bin/kaldgen" create "$work/host" "$sectors" "$seed" >/dev/null
mkdir "$work/module"
cd "$work/module"
write_module_settings KALDRIS.INI "$work/host/"
printf '255\r\n' >MAXHOPS.DAT
"$bin/kaldinst" >/dev/null </dev/null
cp -r "$work/host" "$work/host.installed"

# Every timed day starts from the same installed universe.
restore='rm -rf "$work/host" && cp -r "$work/host.installed" "$work/host"'
read_ms=$(best_ms "" cat "$work"/host.installed/TWCFIG.DAT "$work"/host.installed/TWUSER.DAT \
  "$work"/host.installed/TWSHIP.DAT "$work"/host.installed/TWPLAN.DAT \
  "$work"/host.installed/TWSECT.DAT "$work"/host.installed/TWPORT.DAT \
  "$work"/host.installed/TWCORP.DAT "$work"/host.installed/TWSMF.DAT \
  "$work"/host.installed/TWOPENG.DAT)
lanes_ms=$(best_ms "$restore; rm -f FEDSPACE.DAT '0&9PORTS.DAT'" "$bin/kaldris" "/SEED:$seed")
day_ms=$(best_ms "$restore" "$bin/kaldris" "/SEED:$seed")

echo "universe: $sectors sectors (seed $seed), host files $(du -sk "$work/host.installed" | cut -f1) KiB"
echo "reading all host files once:                 $read_ms ms"
echo "kaldris, lanes built from scratch (255 hops): $lanes_ms ms"
echo "kaldris, an ordinary day:                     $day_ms ms"
