# shellcheck shell=bash
# shellcheck disable=SC2154 # tmp is the sourcing check's
# What the checks of the scripts share; sourced, with $tmp the check's
# folder, where its logs are named *.log.

# Stops the check with why, and every log it kept.
fail() {
  {
    echo "FAIL: $*"
    for log in "$tmp"/*.log; do
      [ -f "$log" ] && { echo "--- $log"; cat "$log"; }
    done
  } >&2
  exit 1
}

# True once the process has ended (a child not yet waited for counts as ended).
ended() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 0
  stat=${stat##*) }
  [ "${stat%% *}" = Z ]
}
