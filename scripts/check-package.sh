#!/usr/bin/env bash
# Tries the Debian package as an operator would (as root; CI runs it after make deb): lintian,
# dpkg -i, the man pages and the systemd examples as installed, the demo from /usr/games, and
# dpkg -P, after which nothing of the package may be left. The package is purged even when a
# step fails, so do not run this where kaldris is installed for real.
#   scripts/check-package.sh [DEB]   (default: dist/kaldris_VERSION_ARCH.deb)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
deb=${1:-$root/dist/kaldris_${version}_$(dpkg --print-architecture).deb}
programs=(kaldris kaldinst kaldunin kaldturn kaldcfg kaldstat kaldgen kalddump)

if [ "$(id -u)" -ne 0 ]; then
  echo "check-package: run as root (it installs and purges the package)" >&2
  exit 1
fi
[ -f "$deb" ] || { echo "check-package: no $deb (make deb)" >&2; exit 1; }
step() { printf '\n== %s\n' "$*"; }

step "lintian $deb"
# No errors allowed; the warnings and notes are shown. Overrides: debian/kaldris.lintian-overrides.
report=$(lintian --fail-on error --display-info "$deb" 2>&1) || {
  echo "$report" >&2
  exit 1
}
echo "$report" | grep -v '^running with root privileges' || true
echo "no errors"

step "dpkg -i"
trap 'dpkg -P kaldris >/dev/null 2>&1 || true' EXIT
dpkg -i "$deb"
for program in "${programs[@]}"; do
  /usr/games/"$program" --version
done

step "man pages as installed"
pages=$(dpkg -L kaldris | grep '^/usr/share/man/man[16]/')
[ "$(echo "$pages" | wc -l)" -eq ${#programs[@]} ]
for page in $pages; do
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    printf '%s:\n%s\n' "$page" "$warnings" >&2
    exit 1
  fi
done
echo "$(echo "$pages" | wc -l) pages render without warnings"
man -w 6 kaldris

step "systemd-analyze verify of the scheduling examples"
examples=/usr/share/doc/kaldris/examples
systemd-analyze verify "$examples/kaldris.service" "$examples/kaldris.timer"
echo "units verified"

step "the demo from /usr/games"
"$root/scripts/demo.sh" /usr/games

step "dpkg -P"
dpkg -P kaldris
trap - EXIT
left=()
for path in "${programs[@]/#//usr/games/}" /usr/share/doc/kaldris; do
  if [ -e "$path" ]; then left+=("$path"); fi
done
for page in $pages; do
  if [ -e "$page" ]; then left+=("$page"); fi
done
if [ ${#left[@]} -ne 0 ]; then
  echo "check-package: left after purge: ${left[*]}" >&2
  exit 1
fi
if dpkg-query -W kaldris >/dev/null 2>&1; then
  echo "check-package: dpkg still knows kaldris" >&2
  exit 1
fi
echo "removed cleanly"
