#!/usr/bin/env bash
# The operator's first look: a generated universe, the module pointed at it, a run.
set -euo pipefail
bin=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
demo="$root/demo"
echo "Demo folder: $demo"
