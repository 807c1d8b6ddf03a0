#!/usr/bin/env bash
# The run script starts programs of the build, every edition it offers among
# them: each must exist where it looks.
# Usage: check_run_script.sh <scripts/run> <build folder>
set -euo pipefail
run="$1"
build="$2"
editions=$(sed -n 's/^editions="\(.*\)"$/\1/p' "$run")
count=$(wc -w <<<"$editions")
if [ "$count" -ne 8 ]; then
  echo "the run script offers $count editions, not 8"
  exit 1
fi
for p in $(grep -o 'build/[A-Za-z0-9_/]\+' "$run" | sed 's|^build/||' | sort -u) $editions; do
  if [ ! -f "$build/$p" ] || [ ! -x "$build/$p" ]; then
    echo "missing: $p"
    exit 1
  fi
done
