#!/usr/bin/env bash
# Makes sure the Debian packages for a purpose are installed. As root it installs what is
# missing; otherwise it prints the exact command to run and fails.
#   scripts/ensure-deps.sh [build|test|package ...]   (default: build)
#     build    compiling the programs (make build, make install, make demo)
#     test     build, plus the test suite, the benchmark and the formatter (make test, make bench)
#     package  build, plus making and checking the Debian package (make deb, .ci/run)
set -euo pipefail

build=(cmake ninja-build g++ libncurses-dev pkg-config
       libgraphviz-dev nlohmann-json3-dev)            # kaldstat's map and JSON
test=(clang libgtest-dev libgmock-dev libbenchmark-dev clang-format
      tmux                                            # drives kaldcfg at 80x25
      chromium libpng-dev                             # kaldstat's web page test
      groff-base systemd)                             # man pages and the systemd examples
package=(build-essential debhelper dpkg-dev fakeroot lintian
         groff-base man-db systemd)                   # checking the installed package

packages=("${build[@]}")
for purpose in "${@:-build}"; do
  case $purpose in
    build) ;;
    test) packages+=("${test[@]}") ;;
    package) packages+=("${package[@]}") ;;
    *)
      echo "usage: $0 [build|test|package ...]" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
