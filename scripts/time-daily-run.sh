#!/bin/sh
# Times one day of kaldris on a generated universe, next to the time of reading all its host
# files once.
#
#   scripts/time-daily-run.sh [BUILD_DIR] [SECTORS] [SEED]     (defaults: build 5000 1)
#
# Needs BUILD_DIR/bin/kaldgen, kaldinst and kaldris. The universe is written to a temporary
# directory, the race installed, a first day run (it builds the space lanes) and then the
# measured day. Prints the wall-clock times in milliseconds.
set -eu

build=${1:-build}
sectors=${2:-5000}
seed=${3:-1}
bin=$(cd "$build/bin" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for program in kaldgen kaldinst kaldris; do
  [ -x "$bin/$program" ] || { echo "missing $bin/$program" >&2; exit 2; }
done

now_ms() { date +%s%N | cut -c1-13; }

# KALDRIS.INI with every key at its built-in value (read from the sources), then the few this
# measurement needs.
write_settings() {
  awk '
    FNR == NR {
      if (match($0, /^ *[a-z:0-9_]+ [A-Za-z]+ = [^;]+;/)) {
        split($0, part, " = "); n = split(part[1], words, " "); name = words[n]
        value = part[2]; sub(/;.*/, "", value); gsub(/"/, "", value)
        if (value == "true") value = "Y"; if (value == "false") value = "N"
        builtin[name] = value
      }
      next
    }
    /SettingKey\{settings_detail::/ {
      split($0, f, ","); section = f[1]; sub(/.*::k/, "", section); key = f[2]; gsub(/[" ]/, "", key)
      if (section != last) { print "[" section "]"; last = section }
      print key "=" builtin[key]
    }' "$source_dir/common/config/module_settings.h" "$source_dir/common/config/settings_keys.h" |
  sed -e 's/^\[Global\]/[GLOBAL]/' -e 's/^\[Planets\]/[PLANETS]/' -e 's/^\[Home\]/[HOME SECTOR]/' \
      -e 's/^\[Territorial\]/[TERRITORIAL]/' -e 's/^\[Attack\]/[ATTACK]/' \
      -e 's/^\[Advancement\]/[ADVANCEMENT]/' -e 's/^\[Ships\]/[SHIPS]/' \
      -e 's/^\[Logging\]/[LOGGING]/' -e 's/^\[Misc\]/[MISCELLANEOUS]/' \
      -e "s|^PathToTW=.*|PathToTW=$work/host/|" -e 's/^DaysToRun=.*/DaysToRun=1234567/' \
      -e 's/^DaysToRestock=.*/DaysToRestock=1234567/' -e 's/^EnableSound=.*/EnableSound=N/' \
      -e 's/^DroppedFighterMode=.*/DroppedFighterMode=O/' -e 's/$/\r/' > KALDRIS.INI
}

"$bin/kaldgen" create "$work/host" "$sectors" "$seed" > /dev/null
mkdir "$work/module"
cd "$work/module"
write_settings
printf '255\r\n' > MAXHOPS.DAT
"$bin/kaldinst" > /dev/null < /dev/null
"$bin/kaldris" "/SEED:$seed" > /dev/null < /dev/null
"$bin/kaldgen" nextday "$work/host" > /dev/null

start=$(now_ms)
cat "$work"/host/*.DAT > /dev/null
read_ms=$(( $(now_ms) - start ))

start=$(now_ms)
"$bin/kaldris" "/SEED:$seed" > day.txt < /dev/null
day_ms=$(( $(now_ms) - start ))

echo "universe: $sectors sectors (seed $seed), host files $(du -sk "$work/host" | cut -f1) KiB"
echo "reading all host files once: $read_ms ms"
echo "one day of kaldris:          $day_ms ms wall clock"
grep -a "Elapsed Time" day.txt | sed 's/^.*Elapsed/kaldris own line: Elapsed/'
