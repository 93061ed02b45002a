#!/usr/bin/env bash
# The operator's first look: a generated universe, THE KALDRIS installed into it, a week of
# daily runs, and a short account of what the race did. Runs unattended from a fresh clone:
#   scripts/demo.sh BIN_DIR        (make demo passes build/bin)
# Everything lands in ./demo/, which is rebuilt on every run.
set -euo pipefail

bin=$(cd "${1:?usage: demo.sh BIN_DIR}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=module-settings.sh
. "$root/scripts/module-settings.sh"
demo="$root/demo"
host="$demo/host"
sectors=1000
universe_seed=1
days=7

# Colour only when a person is watching; a pipe or a log file gets plain text.
if [ -t 1 ]; then
  bold=$'\e[1m' green=$'\e[32m' red=$'\e[31m' cyan=$'\e[36m' reset=$'\e[0m'
else
  bold='' green='' red='' cyan='' reset=''
fi
step() { printf '\n%s%s%s\n' "$bold" "$*" "$reset"; }
ok() { printf '  %s%s%s\n' "$green" "$*" "$reset"; }

# Runs a program with its screen output kept in demo/output/NAME.txt; on failure shows the
# end of that output and stops the demo with the program's exit code.
run() {
  local name=$1
  shift
  local out="$demo/output/$name.txt"
  local code=0
  "$@" </dev/null >"$out" 2>&1 || code=$?
  if [ "$code" -ne 0 ]; then
    printf '  %s%s ended with exit code %d; the end of its output:%s\n' "$red" "$name" "$code" "$reset"
    tail -n 15 "$out" | sed 's/^/    /'
    exit "$code"
  fi
}

# Record counts from the host files, through the record dump.
count_race_planets() {  # owner code
  "$bin/kalddump" "$host/TWPLAN.DAT" |
    awk -v owner="$1" '/^Record /{o=""; u=""} /^  Owner: /{o=$2} /^  InUse: /{u=$2}
                       /^  Bytes141: /{if (o==owner && u==1) n++} END{print n+0}'
}
count_race_sectors() {
  "$bin/kalddump" "$host/TWSECT.DAT" | grep -c '^  Nebula: "Morhavel Nebulae"$' || true
}
count_messages() {
  "$bin/kalddump" "$host/TWSMF.DAT" | awk '/^  ToUser: /{if ($2 != 0) n++} END{print n+0}'
}

for program in kaldgen kalddump kaldinst kaldris kaldunin; do
  if [ ! -x "$bin/$program" ]; then
    printf 'demo: %s is missing; build the programs first (make build)\n' "$bin/$program" >&2
    exit 1
  fi
done

rm -rf "$demo"
mkdir -p "$demo/output"
cd "$demo"

step "1. A universe of $sectors sectors (kaldgen, seed $universe_seed)"
run kaldgen "$bin/kaldgen" create "$host" "$sectors" "$universe_seed"
ok "host files in demo/host/"

# Every key of KALDRIS.INI, with the configuration editor's starting values; the race plays and
# restocks every day, quietly.
step "2. KALDRIS.INI pointing at it"
write_module_settings KALDRIS.INI "$host"
# The course bound the lanes are computed with; written now, so no prompt waits for an answer.
printf ' 45\r\n' >MAXHOPS.DAT
ok "demo/KALDRIS.INI (DaysToRun=1234567, EnableSound=N), demo/MAXHOPS.DAT (45 hops)"

step "3. Installing THE KALDRIS (kaldinst)"
run kaldinst "$bin/kaldinst"
home=$(sed -n '1s/\r$//p' KALDRIS.DAT)
corp=$(sed -n '2s/\r$//p' KALDRIS.DAT)
owner=$((-(10 + corp)))
ok "home sector $home, corporation $corp, $(count_race_sectors) sectors of race space"
messages_at_start=$(count_messages)

step "4. $days days of the daily run (kaldris /SEED:n, the host's day advanced in between)"
for day in $(seq 1 "$days"); do
  run "kaldris-day$day" "$bin/kaldris" "/SEED:$day"
  run "nextday-$day" "$bin/kaldgen" nextday "$host"
  ok "day $day: $(count_race_planets "$owner") planets, $(count_race_sectors) sectors of race space"
done

# What the race destroyed, from the daily runs' lines: a ship won in combat is reported to the
# journal (or, without an owner to tell, announced with DESTROYS), a starport with DESTROYS.
count_lines() { cat output/kaldris-day*.txt | grep -c "$1" || true; }
ships_destroyed=$(($(count_lines 'Writing Destroyed Ship Message to Daily Journal') +
  $(count_lines ' DESTROYS [^S]')))
ports_destroyed=$(count_lines ' DESTROYS Starport')
messages=$(($(count_messages) - messages_at_start))

step "5. What THE KALDRIS did in $days days"
printf '  %-32s %s%s%s\n' \
  "Planets held:" "$cyan" "$(count_race_planets "$owner")" "$reset" \
  "Sectors of race space:" "$cyan" "$(count_race_sectors)" "$reset" \
  "Ships destroyed:" "$cyan" "$ships_destroyed" "$reset" \
  "Starports destroyed:" "$cyan" "$ports_destroyed" "$reset" \
  "Messages sent to players:" "$cyan" "$messages" "$reset"

step "Looking further"
cat <<TEXT
  Run log of every program:     iconv -f CP437 -t UTF-8 demo/KALDRIS.LOG | tr -d '\r' | less
  Screen output of each step:   ls demo/output/
  Race space and home sector:   $bin/kalddump demo/host/TWSECT.DAT $home
  The race's players:           $bin/kalddump demo/host/TWUSER.DAT | less
  Another day:                  (cd demo && $bin/kaldris)
  Remove the race again:        (cd demo && $bin/kaldunin)
TEXT

# The race at a glance, as the operator, the board's callers and its web site see it; the week
# since the installation, so the first day's deeds are counted too.
step "6. The race at a glance (kaldstat)"
run kaldstat "$bin/kaldstat" --days $((days + 1))
run kaldstat-files "$bin/kaldstat" --days $((days + 1)) \
  --bulletin KALDRIS.ANS --bulletin-ascii KALDRIS.ASC --html web
ok "status:    demo/output/kaldstat.txt   (again: cd demo && $bin/kaldstat)"
ok "bulletin:  demo/KALDRIS.ANS (code page 437, colours), demo/KALDRIS.ASC (plain text)"
ok "web page:  demo/web/index.html (the status, the map of race space, the events)"
