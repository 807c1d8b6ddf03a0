#!/usr/bin/env bash
# The run script starts programs of the build, every edition it offers among
# them: each must exist where it looks. Builds started together run one
# after the other, the second saying so. Runs started while a set-up of their
# demo folder is under way wait for it, say so, and start on its data; a
# reset while a program runs on the demo data is refused with a word and
# changes nothing, and once the program has ended starts again from fresh
# data. Run as root, it also runs as another user (nobody) beside root: a
# run or a build of the user that waited for root's looks at its files again
# before it goes on, and the user's reset is refused while a program of
# root's has the files open, or where the files are root's. Runs copies of
# the run script (the build and the print system stubbed out) in a temporary
# folder.
# Usage: check_run_script.sh <scripts/run> <build folder>
set -euo pipefail
# shellcheck source=tests/support/script_check.sh
source "$(dirname "${BASH_SOURCE[0]}")/script_check.sh"
run="$1"
build=$(realpath "$2")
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

tmp=$(mktemp -d /tmp/vesk-setup-check.XXXXXX)
started=() # every process this check started, ended at its end
finish() {
  local pid
  for pid in "${started[@]}"; do
    {
      kill -CONT "$pid"
      kill -KILL "$pid"
      wait "$pid"
    } 2>/dev/null || true
  done
  rm -rf "$tmp"
}
trap finish EXIT

export LC_ALL=C QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
edition=$(readlink -f "$build/VESK_quarn_new")
repo="$tmp/r"
mkdir -p "$repo/scripts" "$repo/build/src/editions"
cp "$run" "$repo/scripts/run"
printf '#!/bin/sh\necho Building.\n' >"$repo/scripts/build"
printf '#!/bin/sh\nshift\nexec "$@"\n' >"$repo/scripts/with-demo-printer"
chmod +x "$repo/scripts/build" "$repo/scripts/with-demo-printer"
ln -s "$build/VESK_quarn_new" "$repo/build/VESK_quarn_new"
ln -s "$build/src/editions/vesk_demo_setup" "$repo/build/src/editions/vesk_demo_setup"
demo="$repo/demo"

# Asks the demo's main database file, waiting while a program starting on
# it holds it.
query() {
  sqlite3 -cmd ".timeout 10000" "$demo/vesk.sqlite" "$1"
}

# Starts scripts/run of the copy in the background, its log named $1, with
# the arguments that follow; sets pid.
start_run() {
  "$repo/scripts/run" "${@:2}" >"$tmp/$1.log" 2>&1 &
  pid=$!
  started+=("$pid")
}

# Waits (bounded) until run $1 has become the program, or has ended.
becomes_program() {
  local i
  for ((i = 0; i < 600; i++)); do
    [ "$(readlink "/proc/$1/exe" 2>/dev/null)" != "$edition" ] || return 0
    ended "$1" && return 1
    sleep 0.1
  done
  return 1
}

# Run $1 stops before the program, with status 1; $2 names the run.
stops() {
  local status=0
  becomes_program "$1" && fail "$2 started the program"
  wait "$1" || status=$?
  [ "$status" -eq 1 ] || fail "$2 ended with $status, not 1"
}

# Two builds started together: the second says that it waits, and its
# commands run only once the first's have ended (cmake stubbed out, each
# call noted as it begins and ends).
mkdir -p "$tmp/b/scripts" "$tmp/fake"
cp "$(dirname "$run")/build" "$tmp/b/scripts/build"
printf '#!/bin/sh\n' >"$tmp/b/scripts/install-deps"
printf '#!/bin/sh\necho "begins $*" >>%q\nsleep 1\necho "ends $*" >>%q\n' "$tmp/calls" "$tmp/calls" >"$tmp/fake/cmake"
chmod +x "$tmp/b/scripts/install-deps" "$tmp/fake/cmake"
for i in 1 2; do
  PATH="$tmp/fake:$PATH" "$tmp/b/scripts/build" >"$tmp/build-$i.log" 2>&1 &
  started+=("$!")
done
wait "${started[@]}" || fail "a build failed"
calls=$(cat "$tmp/calls")
previous=ends
while read -r what _; do
  [ "$what" != "$previous" ] || fail "the builds ran their commands together: $calls"
  previous=$what
done <<<"$calls"
[ "$(wc -l <<<"$calls")" -eq 8 ] || fail "the builds did not call cmake twice each: $calls"
[ "$(cat "$tmp"/build-*.log)" = "Another build in build/ is under way: waiting for it to end." ] \
  || fail "the second build does not say that it waits: $(cat "$tmp"/build-*.log)"
started=()

# A set-up under way on the fresh demo folder, stopped once its database
# file is there, before its data is.
"$build/src/editions/vesk_demo_setup" "$demo" >"$tmp/setup.log" 2>&1 &
setup=$!
started+=("$setup")
for ((i = 0; i < 3000; i++)); do
  [ ! -e "$demo/vesk.sqlite" ] || break
  sleep 0.01
done
kill -STOP "$setup"
grep -q "Demo data created" "$tmp/setup.log" && fail "the set-up ended before it could be stopped under way"
[ -e "$demo/vesk.sqlite" ] || fail "the set-up made no database file in 30 s"
# Two runs started meanwhile wait for it, and say so.
runs=()
for i in 1 2; do
  start_run "run-$i"
  runs+=("$pid")
done
for i in 1 2; do
  for ((j = 0; j < 300; j++)); do
    ! grep -q "waiting" "$tmp/run-$i.log" || break
    ended "${runs[i - 1]}" && break
    sleep 0.1
  done
  grep -qx "Another set-up of $demo is running: waiting for it to end." "$tmp/run-$i.log" \
    || fail "run $i does not say that it waits for the set-up under way"
done
for i in 1 2; do
  if ended "${runs[i - 1]}" || [ "$(readlink "/proc/${runs[i - 1]}/exe")" = "$edition" ]; then
    fail "run $i went on while the set-up was under way"
  fi
done
# Once the set-up has ended, both start the program on its data.
kill -CONT "$setup"
wait "$setup" || fail "the set-up failed"
for i in 1 2; do
  becomes_program "${runs[i - 1]}" || fail "run $i did not start the program"
  grep -qx "Demo data kept in $demo" "$tmp/run-$i.log" || fail "run $i did not start on the set-up's data"
done
users=$(query "SELECT COUNT(*) FROM tSYS_USER_LOGIN")
[ "$users" = 5 ] || fail "the demo has $users sign-ins, not 5"

# A reset while programs run on the demo data says which, and changes
# nothing.
before=$(stat -c %i "$demo/vesk.sqlite")
query "UPDATE tSYS_USER_LOGIN SET NAME = 'kept' WHERE LOGIN_ID = 'viewer'"
start_run reset --reset
stops "$pid" "the reset beside running programs"
grep -Eqx "$demo/(vesk|ZQ|MES|dbzq)\.sqlite is open in VESK_quarn_new \(process [0-9]+\), which runs on the demo data: end it, then start again from fresh demo data\. Nothing was removed\." \
  "$tmp/reset.log" || fail "the reset beside running programs does not say why it stops"
{
  [ "$(stat -c %i "$demo/vesk.sqlite")" = "$before" ] \
    && [ "$(query "SELECT NAME FROM tSYS_USER_LOGIN WHERE LOGIN_ID = 'viewer'")" = kept ]
} || fail "the reset beside running programs changed the demo data"
# Once they have ended, it starts again from fresh data.
for pid in "${runs[@]}"; do
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
done
start_run reset-again --reset
becomes_program "$pid" || fail "the reset after the programs ended did not start the program"
grep -qx "Demo data created in $demo" "$tmp/reset-again.log" || fail "the reset after the programs ended kept the data"
[ "$(query "SELECT NAME FROM tSYS_USER_LOGIN WHERE LOGIN_ID = 'viewer'")" = "Demo Viewer" ] \
  || fail "the reset after the programs ended kept a changed row"
for pid in "${started[@]}"; do
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
started=()

# Root and another user (nobody) on a clone that user owns. Only root can
# start a process as another user: elsewhere this part is left out.
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
  echo "ok (the runs of two users left out: not run as root)"
  exit 0
fi
chmod 755 "$tmp"
clone="$tmp/u"
mkdir -p "$clone/scripts" "$clone/build/src/editions" "$clone/home"
cp "$run" "$clone/scripts/run"
# The build waits until the gate is there: a run held where it waits for
# another's build.
gate="$tmp/gate"
printf '#!/bin/sh\necho Held.\nwhile [ ! -e %q ]; do sleep 0.1; done\necho Building.\n' "$gate" >"$clone/scripts/build"
printf '#!/bin/sh\nshift\nexec "$@"\n' >"$clone/scripts/with-demo-printer"
chmod +x "$clone/scripts/build" "$clone/scripts/with-demo-printer"
ln -s "$build/VESK_quarn_new" "$clone/build/VESK_quarn_new"
ln -s "$build/src/editions/vesk_demo_setup" "$clone/build/src/editions/vesk_demo_setup"
chown -R 65534:65534 "$clone"
shared="$clone/demo"
# A command put after it runs as the user, in the same process.
as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups -- env HOME="$clone/home")
# Starts the clone's run script, as the user when $1 is "user", its log
# named $2, with the arguments that follow; sets pid.
start_clone_run() {
  local as=()
  [ "$1" != user ] || as=("${as_user[@]}")
  "${as[@]}" "$clone/scripts/run" "${@:3}" >"$tmp/$2.log" 2>&1 &
  pid=$!
  started+=("$pid")
}
# Waits (bounded) until process $1 has the clone's database file open.
holds_database() {
  local i fd
  for ((i = 0; i < 600; i++)); do
    for fd in /proc/"$1"/fd/*; do
      [ "$(readlink "$fd" 2>/dev/null)" != "$shared/vesk.sqlite" ] || return 0
    done
    ended "$1" && return 1
    sleep 0.1
  done
  return 1
}

# A user's build that waited for root's: root's build left a file of
# root's in build/, and the user's, once the wait is over, says which
# command gives it back and builds nothing.
mkdir -p "$tmp/ub/scripts" "$tmp/ub/build"
cp "$(dirname "$run")/build" "$tmp/ub/scripts/build"
printf '#!/bin/sh\n' >"$tmp/ub/scripts/install-deps"
chmod +x "$tmp/ub/scripts/install-deps"
chown -R 65534:65534 "$tmp/ub"
# The stand-in for cmake notes each call here, as the user too.
: >"$tmp/calls"
chmod 666 "$tmp/calls"
exec {held}<"$tmp/ub/build"
flock "$held"
PATH="$tmp/fake:$PATH" "${as_user[@]}" "$tmp/ub/scripts/build" >"$tmp/user-build.log" 2>&1 {held}<&- &
user_build=$!
started+=("$user_build")
for ((i = 0; i < 300; i++)); do
  ! grep -q "waiting" "$tmp/user-build.log" || break
  ended "$user_build" && break
  sleep 0.1
done
grep -qx "Another build in build/ is under way: waiting for it to end." "$tmp/user-build.log" \
  || fail "the user's build does not say that it waits for root's"
touch "$tmp/ub/build/build.ninja"
exec {held}<&-
status=0
wait "$user_build" || status=$?
[ "$status" -eq 1 ] || fail "the user's build after root's ended with $status, not 1"
grep -q "^Files in build/ are not yours to write (a build as root made them root's?): give them back with \"sudo chown -R " \
  "$tmp/user-build.log" || fail "the user's build after root's does not say which command gives the files back"
[ ! -s "$tmp/calls" ] || fail "the user's build after root's ran cmake: $(cat "$tmp/calls")"
started=()

# Started together, root's set-up first: the user's run, which passed its
# look at the files before it waited, looks again once the waits are over
# and stops with the command that gives the files back, before the program
# starts on root's.
start_clone_run user user-together
user_run=$pid
for ((i = 0; i < 300; i++)); do
  ! grep -q "Building" "$tmp/user-together.log" || fail "the user's run went past the held build"
  [ -e "$clone/demo" ] && fail "the user's run made the demo folder before its build"
  ended "$user_run" && fail "the user's run ended before its build"
  ! grep -qx "Held." "$tmp/user-together.log" || break
  sleep 0.1
done
grep -qx "Held." "$tmp/user-together.log" || fail "the user's run did not reach its build in 30 s"
"$build/src/editions/vesk_demo_setup" "$shared" >"$tmp/root-setup.log" 2>&1 || fail "root's set-up failed"
touch "$gate"
stops "$user_run" "the user's run on root's files"
grep -q "^Files in demo/ are not yours to write (a run as root made them root's?): give them back with \"sudo chown -R " \
  "$tmp/user-together.log" || fail "the user's run on root's files does not say which command gives them back"
started=()

# The user's files (and the folders a user's run made), and a program of
# root's on them: the user's reset cannot see that program, and is refused
# all the same, changing nothing.
rm -rf "$shared"
"${as_user[@]}" "$build/src/editions/vesk_demo_setup" "$shared" >"$tmp/user-setup.log" 2>&1 || fail "the user's set-up failed"
"${as_user[@]}" mkdir "$shared/temp" "$shared/export"
start_clone_run root root-program
root_program=$pid
{ becomes_program "$root_program" && holds_database "$root_program"; } || fail "root's run did not start the program"
before=$(stat -c %i "$shared/vesk.sqlite")
start_clone_run user user-reset --reset
stops "$pid" "the user's reset under root's program"
grep -Eqx "$shared/(vesk|ZQ|MES|dbzq)\.sqlite is open in a program that this user account cannot see \(another user's\): end it, then start again from fresh demo data\. Nothing was removed\." \
  "$tmp/user-reset.log" || fail "the user's reset under root's program does not say why it stops"
[ "$(stat -c %i "$shared/vesk.sqlite")" = "$before" ] || fail "the user's reset replaced the files under root's program"
kill -TERM "$root_program"
wait "$root_program" 2>/dev/null || true
started=()
# With no program on them, the user's reset starts again from fresh data.
"${as_user[@]}" "$build/src/editions/vesk_demo_setup" "$shared" --reset >"$tmp/user-reset-again.log" 2>&1 \
  || fail "the user's reset with no program on the files failed"
grep -qx "Demo data created in $shared" "$tmp/user-reset-again.log" || fail "the user's reset kept the data"

# Root's files in the folder of the user's: whether a program of root's has
# them open, the user cannot see, so the reset is refused.
"$build/src/editions/vesk_demo_setup" "$shared" --reset >"$tmp/root-reset.log" 2>&1 || fail "root's reset failed"
status=0
"${as_user[@]}" "$build/src/editions/vesk_demo_setup" "$shared" --reset >"$tmp/user-reset-roots.log" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "the user's reset of root's files ended with $status, not 1"
grep -Eqx "$shared/(vesk|ZQ|MES|dbzq)\.sqlite is root's: whether a program of root has it open cannot be seen from this user account\. Start again from fresh demo data as root\. Nothing was removed\." \
  "$tmp/user-reset-roots.log" || fail "the user's reset of root's files does not say why it stops"
echo ok
