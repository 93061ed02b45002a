#!/usr/bin/env bash
# Builds the Debian binary package from a copy of the source tree in build-deb/, so that
# dpkg-buildpackage's results (written beside the tree it builds) and debhelper's build folders
# never land in the working tree or its parent. The packages are copied to dist/.
#   scripts/build-deb.sh [JOBS]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${1:-$(nproc)}
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
stage="$root/build-deb"
src="$stage/kaldris-${version%-*}"

rm -rf "$stage"
mkdir -p "$src"
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # What a commit would hold: tracked files still there and new files git does not ignore.
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
      if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
    done |
    tar --null --no-recursion -T - -cf - | tar -xf - -C "$src"
else
  tar --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=./dist \
    --exclude=./demo -cf - . | tar -xf - -C "$src"
fi

(cd "$src" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -b -us -uc)

mkdir -p "$root/dist"
rm -f "$root"/dist/kaldris*.deb
cp "$stage"/kaldris*.deb "$root/dist/"
echo "Packages in dist/:"
ls -1 "$root/dist/"kaldris*.deb
