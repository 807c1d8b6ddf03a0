#!/usr/bin/env bash
# scripts/run on a machine whose print system does not answer: the program
# gets the demo's own, whose virtual PDF printer is its default and writes
# what is printed into demo/printed as an A4 PDF; the daemon ends with the
# program, with the run script, and even when the run script is killed
# outright, and the next run starts again. Documents are named by job and
# title, whatever the title holds, and a run beside another prints beside it
# without taking its place; documents of one name written at once all land,
# and a write that fails or is cancelled leaves nothing. A run beside killed
# outright leaves its folder under /tmp, which the next run removes, and
# nothing else of that name. The demo folder's path holds # and a space; one
# holding ':', ';' or a line break gets a print system under /tmp that
# prints; a file or a link where a folder belongs is told, and no link in
# the print system's folder is followed. A daemon that stops at its start is
# told by its own words or that it said none, one that never answers is
# given up in bounded time. As root also: a run where
# the print system's user lp cannot reach the demo folder, killed and
# started again; a run of another user after one as root, which is told
# what to do before it builds; and a run as root after one of another user.
# Where a print system answers, the run uses it as it is. Runs copies of the
# scripts (the build stubbed out) in a temporary folder, never in the
# developer's demo folder.
# Usage: check_demo_printer.sh <source folder> <build folder>
set -euo pipefail
# shellcheck source=tests/support/script_check.sh
source "$(dirname "${BASH_SOURCE[0]}")/script_check.sh"
src=$(realpath "$1")
build=$(realpath "$2")
edition=$(readlink -f "$build/VESK_quarn_new")
tmp=$(mktemp -d /tmp/vesk-run-check.XXXXXX)
# Open to the print system's user lp, as a demo folder is.
chmod 755 "$tmp"
started=() # every process this check started or found, ended at its end
outside=() # folders outside $tmp that this check made or a run kept, removed at its end

# Still running, and still one of this check's (its number not taken since).
ours() {
  ! ended "$1" && cat "/proc/$1/cmdline" "/proc/$1/environ" 2>/dev/null | grep -qaF "$tmp"
}

# A run ended by SIGTERM tidies up after itself; what outlives that is killed.
finish() {
  local pid signal
  for signal in TERM KILL; do
    for pid in "${started[@]}"; do
      if ours "$pid"; then
        kill "-$signal" "$pid" 2>/dev/null || true
        [ "$signal" = KILL ] || ends "$pid" || true
      fi
    done
  done
  # Documents a run kept under /tmp, also where the check stopped before it
  # read where.
  mapfile -t -O "${#outside[@]}" outside < <(cat "$tmp"/*.log 2>/dev/null \
    | sed -n 's|.*printed documents are kept in \(/tmp/vesk-demo-printed\.[A-Za-z0-9]*\)\.$|\1|p')
  rm -rf "$tmp" "${outside[@]}"
}
trap finish EXIT

# A copy of the scripts with its own demo folder, on the tree's build: its
# build/ is a folder of this check's user, holding links to the two
# programs a run starts.
make_repo() {
  mkdir -p "$1/scripts" "$1/build/src/editions"
  cp -r "$src/scripts/run" "$src/scripts/with-demo-printer" "$src/scripts/demo-printer" "$1/scripts/"
  printf '#!/bin/sh\necho Building.\n' >"$1/scripts/build"
  chmod +x "$1/scripts/build"
  ln -s "$build/VESK_quarn_new" "$1/build/VESK_quarn_new"
  ln -s "$build/src/editions/vesk_demo_setup" "$1/build/src/editions/vesk_demo_setup"
}

# Waits (bounded, $2 tenths of a second or 10 s) for the process to end.
ends() {
  local i
  for ((i = 0; i < ${2:-100}; i++)); do
    ended "$1" && return 0
    sleep 0.1
  done
  return 1
}

# The run ends (bounded) with exit status $1; $2 says on what.
run_ends_with() {
  local status=0
  ends "$run" || fail "the run did not end $2"
  wait "$run" || status=$?
  [ "$status" -eq "$1" ] || fail "the run ended with $status, not $1, $2"
}

# The edition a run started: the run itself once it has become the program,
# else a child of it.
program_of() {
  local i d stat fields
  for ((i = 0; i < 600; i++)); do
    [ "$(readlink "/proc/$1/exe" 2>/dev/null)" != "$edition" ] || { echo "$1"; return 0; }
    for d in /proc/[0-9]*; do
      { read -r stat <"$d/stat"; } 2>/dev/null || continue
      read -r -a fields <<<"${stat##*) }"
      if [ "${fields[1]}" = "$1" ] && [ "$(readlink "$d/exe" 2>/dev/null)" = "$edition" ]; then
        echo "${d#/proc/}"
        return 0
      fi
    done
    ended "$1" && return 1
    sleep 0.1
  done
  return 1
}

# Print daemons running on a configuration inside the folder.
daemons_in() {
  local d args arg
  for d in /proc/[0-9]*; do
    { mapfile -d '' args <"$d/cmdline"; } 2>/dev/null || continue
    if [ "${#args[@]}" -eq 0 ] || [ "${args[0]##*/}" != cupsd ]; then
      continue
    fi
    for arg in "${args[@]}"; do
      if [[ $arg == "$1/"* ]]; then
        echo "${d#/proc/}"
        break
      fi
    done
  done
  return 0
}

# The one print daemon running on a configuration inside the folder.
the_daemon() {
  local pids
  pids=$(daemons_in "$1")
  [ "$(wc -w <<<"$pids")" -eq 1 ] || fail "print daemons in $1: '$pids', not one"
  echo "$pids"
}

environ_of() {
  tr '\0' '\n' <"/proc/$1/environ" | sed -n "s/^$2=//p"
}

# Asks the print system the program asks, as the program would, but without
# a default printer of its own (LPDEST): what the print system itself says.
ask() {
  env -u LPDEST -u PRINTER CUPS_SERVER="$(environ_of "$1" CUPS_SERVER)" \
    CUPS_SERVERROOT="$(environ_of "$1" CUPS_SERVERROOT)" LC_ALL=C "${@:2}"
}

# Starts scripts/run of a copy in the background, its log named $2 and with
# the environment's changes that follow; sets run (its pid) and program (the
# edition it started).
start() {
  env "${@:3}" "$1/scripts/run" >"$tmp/$2.log" 2>&1 &
  run=$!
  started+=("$run")
  program=$(program_of "$run") || fail "$2: the program did not start"
  started+=("$program")
  mapfile -t -O "${#started[@]}" started < <(daemons_in "$1")
}

# Prints the Letter PDF with title $2 on the print system program $1 asks;
# sets job (its number).
print_job() {
  local answer
  answer=$(ask "$1" lp -t "$2" "$tmp/letter.pdf")
  job=$(sed -n 's/^request id is vesk-pdf-a4-\([0-9]*\) .*/\1/p' <<<"$answer")
  [ -n "$job" ] || fail "lp: $answer"
}

# Waits (bounded) for the printed document $1.
lands() {
  local i
  for ((i = 0; i < 300; i++)); do
    [ ! -f "$1" ] || return 0
    sleep 0.1
  done
  fail "no $1; printed: $(ls -A "${1%/*}")"
}

# A one-page Letter PDF.
letter_pdf() {
  local objects=("<< /Type /Catalog /Pages 2 0 R >>" "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>")
  local out=$'%PDF-1.4\n' offsets=() i xref
  for i in "${!objects[@]}"; do
    offsets+=("${#out}")
    out+="$((i + 1)) 0 obj ${objects[i]} endobj"$'\n'
  done
  xref=${#out}
  out+=$'xref\n0 4\n0000000000 65535 f \n'
  for i in "${offsets[@]}"; do
    out+=$(printf '%010d 00000 n ' "$i")$'\n'
  done
  out+="trailer << /Size 4 /Root 1 0 R >>"$'\nstartxref\n'"$xref"$'\n%%EOF\n'
  printf %s "$out" >"$1"
}

# Runs the print system of a run (scripts/with-demo-printer) for demo
# folder $1, its log named $2 and with the environment's changes that
# follow, around a command that prints one document and waits (bounded) for
# it in the demo's printed documents: the log says where the print system
# was and whether the document landed.
print_through() {
  env "${@:3}" "$short/scripts/with-demo-printer" "$1" "$tmp/print-one" "$1/printed" >"$tmp/$2.log" 2>&1
}

# The socket a run names for its queue, unquoted as a shell would.
named_socket() {
  local quoted
  quoted=$(sed -n 's/^Its queue: CUPS_SERVER=\(.*\) lpstat -o lists the jobs still waiting, .*/\1/p' "$1")
  [ -n "$quoted" ] || fail "$1 names no socket for the queue"
  eval "printf %s $quoted"
}

export LC_ALL=C
# No display and no print system: the machine's client settings are not read.
unset DISPLAY WAYLAND_DISPLAY LPDEST PRINTER
export QT_QPA_PLATFORM=offscreen HOME="$tmp/home" CUPS_SERVERROOT="$tmp/home" CUPS_SERVER="$tmp/no-print-system.sock"
mkdir -p "$tmp/home"
# The daemon reads its folders from its configuration, where # begins a
# comment.
short="$tmp/s #1"
make_repo "$short"
# Its demo/cups/cups.sock would be longer than a socket's path can be.
long="$tmp/$(printf 'l%.0s' {1..90})"
make_repo "$long"
letter_pdf "$tmp/letter.pdf"
cat >"$tmp/print-one" <<EOF
#!/bin/bash
echo "The print system is in \$CUPS_SERVERROOT."
before=\$(ls -- "\$1" | wc -l)
lp -t "QA2 Buy Off" "$tmp/letter.pdf" || exit 1
for ((i = 0; i < 300; i++)); do
  [ "\$(ls -- "\$1" | wc -l)" -le "\$before" ] || { echo "Landed."; exit 0; }
  sleep 0.1
done
echo "Nothing landed."
exit 1
EOF
chmod 755 "$tmp/print-one"

# Daemons that do not start, in place of cupsd: one says why and stops, one
# stops without a word, one listens on its socket and never answers. All
# start now (the last is given up only after the start's time) and are told
# at the end.
mkdir "$tmp/fake"
cat >"$tmp/fake/cupsd" <<'EOF'
#!/bin/bash
if [ "$FAKE_CUPSD" = stops ]; then
  echo "cupsd: this daemon stops at its start" >&2
  exit 1
fi
[ "$FAKE_CUPSD" != silent ] || exit 1
echo "cupsd: this daemon listens and never answers"
exec python3 -c 'import socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(16)
time.sleep(3600)' "$(sed -n 's/^Listen //p' "$3")"
EOF
chmod 755 "$tmp/fake/cupsd"
# The log of an earlier daemon is not taken for this one's.
for fake in stops silent; do
  mkdir -p "$tmp/$fake/demo/cups/log"
  echo "an earlier daemon's line" >"$tmp/$fake/demo/cups/log/error_log"
done
declare -A fake_run fake_start
for fake in stops silent hangs; do
  env PATH="$tmp/fake:$PATH" FAKE_CUPSD="$fake" "$src/scripts/with-demo-printer" "$tmp/$fake/demo" true \
    >"$tmp/$fake.log" 2>&1 &
  started+=("$!")
  fake_run[$fake]=$!
  fake_start[$fake]=$SECONDS
done

# The demo's own print system, its printer the program's default.
start "$short" first
socket=$(environ_of "$program" CUPS_SERVER)
[ "$socket" = "$short/demo/cups/cups.sock" ] || fail "the program asks the print system at '$socket'"
[ "$(ask "$program" lpstat -d)" = "system default destination: vesk-pdf-a4" ] \
  || fail "the demo's print system has no default printer vesk-pdf-a4"
ask "$program" lpstat -p vesk-pdf-a4 | grep -q enabled || fail "vesk-pdf-a4 is not enabled"
grep -q "Printed documents land in $short/demo/printed/" "$tmp/first.log" || fail "the run does not say where documents land"

# A print comes out as an A4 PDF in demo/printed, named by job and title.
printed="$short/demo/printed"
print_job "$program" "..QA2/Buy Off"
first_job=$job
document="$printed/job-$job-QA2_Buy Off.pdf"
lands "$document"
[ "$(head -c 5 "$document")" = "%PDF-" ] || fail "$document is no PDF"
pdfinfo "$document" | grep -q "^Page size: *595 x 842 pts" || fail "$document is not on A4: $(pdfinfo "$document")"
# The run names its socket whole (this one's path holds a space and #): the
# queue it names lists the printed job among the completed ones.
[ "$(named_socket "$tmp/first.log")" = "$socket" ] || fail "the run names the socket '$(named_socket "$tmp/first.log")', not '$socket'"
CUPS_SERVER=$(named_socket "$tmp/first.log") lpstat -W completed -o | grep -q "^vesk-pdf-a4-$first_job " \
  || fail "the queue the run names does not list job $first_job as completed"

# The printer's backend as the daemon runs it. Documents of one job number
# and title written at the same moment (two runs number their jobs alike):
# each lands whole under a name of its own. The backends of a round read
# their documents from pipes that one writer closes together, so that they
# reach the name at once.
backend="$short/demo/cups/bin/backend/vesk-pdf"
# Hands the backend reading pipe $1 the first $2 bytes of the Letter PDF;
# gives up after 10 s where nothing reads.
feed() {
  # shellcheck disable=SC2016 # expanded by the inner shell
  timeout 10 bash -c 'head -c "$2" -- "$0" >"$1"' "$tmp/letter.pdf" "$1" "$2" || true
}
backends=4
pipes=()
for ((i = 1; i <= backends; i++)); do
  mkfifo "$tmp/in-$i"
  pipes+=("$tmp/in-$i")
done
for round in 1 2 3 4 5; do
  job=$((900 + round))
  racing=()
  for ((i = 1; i <= backends; i++)); do
    "$backend" "$job" root "Same title" 1 "" "$tmp/in-$i" &
    racing+=("$!")
  done
  # Opens every pipe (each as its backend reads it), writes the whole
  # document into each, and closes them all as it ends.
  # shellcheck disable=SC2016 # expanded by the inner shell
  timeout 10 bash -c 'for p in "${@:2}"; do exec {fd}>"$p"; cat -- "$1" >&"$fd"; done' \
    _ "$tmp/letter.pdf" "${pipes[@]}" || true
  for pid in "${racing[@]}"; do
    wait "$pid" || fail "the backend failed on a document written beside another"
  done
  names=("job-$job-Same title.pdf")
  for ((i = 2; i <= backends; i++)); do
    names+=("job-$job-Same title ($i).pdf")
  done
  for name in "${names[@]}"; do
    cmp -s "$tmp/letter.pdf" "$printed/$name" || fail "round $round: $name is not the document printed: $(ls "$printed")"
  done
done
# A write that fails (no room for a byte of it) or is cancelled leaves
# neither a document nor a part of one, and the print system is told why.
answer=$( (ulimit -f 0 && "$backend" 998 root "No room" 1 "" "$tmp/letter.pdf") 2>&1) \
  && fail "the backend said a document was printed that it could not write"
[[ $answer == *"ERROR: the document could not be written into $printed"* ]] \
  || fail "the backend did not tell why the document was not printed: $answer"
"$backend" 999 root "Cancelled" 1 "" "$tmp/in-1" 2>/dev/null &
cancelled=$!
for ((i = 0; i < 100; i++)); do
  [ -z "$(find "$printed" -name '.job-999.*')" ] || break
  sleep 0.1
done
kill -TERM "$cancelled"
feed "$tmp/in-1" 100
wait "$cancelled" && fail "the backend said a cancelled document was printed"
leftovers=$(find "$printed" -name '*99[89]*' -printf '%f ')
[ -z "$leftovers" ] || fail "a failed or cancelled write left $leftovers"

# Titles the file name may not take as they are: control characters (those
# the print system passes on), more than 100 characters, more bytes than a
# file name holds (the print system passes 85 of these 3-byte characters, of
# which 81 fit beside "job-N-" and ".pdf" in 255 bytes).
han=$'\xe6\xbc\xa2'
titles=($'QA2\xc2\x85Buy\xc2\x9bOff' "$(printf 'x%.0s' {1..150})" "$(printf "$han%.0s" {1..85})")
names=("QA2 Buy Off" "$(printf 'x%.0s' {1..100})" "$(printf "$han%.0s" {1..81})")
jobs=()
for title in "${titles[@]}"; do
  print_job "$program" "$title"
  jobs+=("$job")
done
for i in "${!jobs[@]}"; do
  lands "$printed/job-${jobs[i]}-${names[i]}.pdf"
done

# A run beside it has a print system of its own, whose jobs are numbered
# from 1 too: a document of the same job number and title comes beside the
# first's, and the first run's print system still prints.
first_run=$run first_program=$program
start "$short" beside
grep -q "Another run has the demo's print system" "$tmp/beside.log" || fail "the run beside did not say where its print system is"
beside_socket=$(environ_of "$program" CUPS_SERVER)
print_job "$program" "..QA2/Buy Off"
[ "$job" = "$first_job" ] || fail "the run beside numbered its job $job, not $first_job as the first"
lands "$printed/job-$job-QA2_Buy Off (2).pdf"
[ -f "$document" ] || fail "the run beside printed over $document"
[ -S "$socket" ] || fail "the first run's socket $socket is gone after a run beside it started"
print_job "$first_program" "after beside"
lands "$printed/job-$job-after beside.pdf"
beside_run=$run

# A run beside them killed outright leaves its print system's folder under
# /tmp (its daemon ends with it, its program goes on); the next run of the
# demo folder removes it, and nothing else of that name: not a folder
# without a run's mark, nor one marked by another demo folder, nor another
# user's, nor a link to a gone run's folder, nor the folder of the run
# beside, which still lives.
start "$short" killed-beside
killed=$(environ_of "$program" CUPS_SERVERROOT)
[[ $killed == /tmp/vesk-demo-cups.* ]] || fail "the run beside has its print system in '$killed'"
outside+=("$killed")
daemon=$(the_daemon "$killed")
started+=("$daemon")
{
  kill -KILL "$run"
  wait "$run"
} 2>/dev/null || true
ends "$daemon" || fail "the daemon outlived a killed run beside another"
killed_program=$program
[ -d "$killed" ] || fail "the killed run's folder $killed is gone before the next run"
decoys=()
for decoy in unmarked other-demo link other-user; do
  [ "$decoy" != other-user ] || [ "$(id -u)" -eq 0 ] || continue
  if [ "$decoy" = link ]; then
    folder=$(mktemp -u /tmp/vesk-demo-cups.XXXXXX)
    mkdir "$tmp/linked-gone"
    printf %s "$short/demo" >"$tmp/linked-gone/.vesk-demo-run"
    ln -s "$tmp/linked-gone" "$folder"
  else
    folder=$(mktemp -d /tmp/vesk-demo-cups.XXXXXX)
  fi
  outside+=("$folder")
  decoys+=("$folder")
  case $decoy in
    other-demo) printf %s "$tmp/elsewhere/demo" >"$folder/.vesk-demo-run" ;;
    other-user)
      printf %s "$short/demo" >"$folder/.vesk-demo-run"
      chown -R nobody:nogroup "$folder"
      ;;
  esac
done

# A run where a print system answers uses it as it is.
start "$short" answering CUPS_SERVER="$socket"
[ "$program" = "$run" ] || fail "the run did not start the program itself"
[ "$(environ_of "$program" CUPS_SERVER)" = "$socket" ] || fail "the program does not ask the print system that answered"
the_daemon "$short" >/dev/null
grep -q "machine's print system" "$tmp/answering.log" || fail "the run does not say that it uses the machine's print system"
[ ! -e "$killed" ] || fail "the next run left the killed run's folder $killed"
for decoy in "${decoys[@]}" "${beside_socket%/*}" "$tmp/linked-gone/.vesk-demo-run"; do
  [ -e "$decoy" ] || fail "the next run removed $decoy, which is not a gone run's folder"
done
kill -TERM "$run" "$killed_program"
ends "$run" || fail "the program did not end"
ends "$killed_program" || fail "the program of the killed run did not end"

run=$beside_run
kill -TERM "$run"
run_ends_with 143 "beside the first on SIGTERM"
[ ! -e "${beside_socket%/*}" ] || fail "the run beside left its print system ${beside_socket%/*}"
leftovers=$(find "$printed" -name '.*' -printf '%f ')
[ -z "$leftovers" ] || fail "half written documents in $printed: $leftovers"

# The daemon ends when the run is killed outright. The next run starts
# again, also past a daemon left on the socket (as where the daemon could
# not be tied to the run's life), and when the program ends the run ends the
# daemon and keeps the program's exit status.
daemon=$(the_daemon "$short")
kill -KILL "$first_run"
{ wait "$first_run"; } 2>/dev/null || true
ends "$daemon" || fail "the daemon outlived a killed run"
kill -TERM "$first_program"
cups="$short/demo/cups"
"$(PATH=$PATH:/usr/sbin command -v cupsd)" -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" &
leftover=$!
started+=("$leftover")
for ((i = 0; i < 100; i++)); do
  [ "$(CUPS_SERVER="$cups/cups.sock" lpstat -r)" != "scheduler is running" ] || break
  sleep 0.1
done
start "$short" again
ended "$leftover" || fail "the run left the daemon of an earlier run running"
[ "$(ask "$program" lpstat -r)" = "scheduler is running" ] || fail "the run after a killed one has no print system"
daemon=$(the_daemon "$short")
kill -KILL "$program"
run_ends_with 137 "with the program"
ended "$daemon" || fail "the daemon outlived the program"

# A demo folder under a long path: the socket in a short temporary folder;
# SIGTERM to the run ends the program, the daemon and that folder.
start "$long" long
socket=$(environ_of "$program" CUPS_SERVER)
[[ $socket == /tmp/vesk-demo-cups.*/cups.sock ]] || fail "the program asks the print system at '$socket'"
[ "$(ask "$program" lpstat -r)" = "scheduler is running" ] || fail "the demo's print system does not answer at $socket"
daemon=$(the_daemon "$long")
kill -TERM "$run"
run_ends_with 143 "on SIGTERM"
ended "$program" || fail "the program outlived the run"
ended "$daemon" || fail "the daemon outlived the run"
[ ! -e "${socket%/*}" ] || fail "the socket's folder ${socket%/*} is left behind"

# A file or a link where the demo keeps a folder: the run says so and what
# to do, and stops, having written nothing where the link points.
mkdir "$tmp/pointed"
entries=("printed file" "printed link" "cups link")
filed_runs=()
for entry in "${entries[@]}"; do
  folder=${entry% *} kind=${entry#* }
  filed="$tmp/f-$folder-$kind"
  make_repo "$filed"
  mkdir -p "$filed/demo"
  if [ "$kind" = file ]; then
    : >"$filed/demo/$folder"
  else
    ln -s "$tmp/pointed" "$filed/demo/$folder"
  fi
  "$filed/scripts/run" >"$tmp/f-$folder-$kind.log" 2>&1 &
  started+=("$!")
  filed_runs+=("$!")
done
for i in "${!entries[@]}"; do
  folder=${entries[i]% *} kind=${entries[i]#* } run=${filed_runs[i]}
  ends "$run" 600 || fail "the run on a $kind at demo/$folder did not end"
  run_ends_with 1 "on a $kind at demo/$folder"
  grep -qx "$tmp/f-$folder-$kind/demo/$folder is a $kind, not a folder: move it away, then run again." \
    "$tmp/f-$folder-$kind.log" || fail "the run does not say that demo/$folder is a $kind"
done
[ -z "$(ls -A "$tmp/pointed")" ] || fail "a run wrote where a link at a demo folder points: $(ls -A "$tmp/pointed")"

# No link in the print system's folder is followed, where the daemon or the
# run would write through it: the lock, its configuration, its backend
# (which the run makes its owner's only), a folder of its logs.
linked="$tmp/k/demo"
mkdir -p "$linked/cups/bin/backend" "$tmp/pointed-log"
links=(lock cupsd.conf bin/backend/vesk-pdf)
for i in "${!links[@]}"; do
  echo "kept" >"$tmp/pointed-$i"
  chmod 640 "$tmp/pointed-$i"
  ln -s "$tmp/pointed-$i" "$linked/cups/${links[i]}"
done
ln -s "$tmp/pointed-log" "$linked/cups/log"
print_through "$linked" linked || fail "the run with links in its print system's folder did not print"
grep -qx "The print system is in $linked/cups." "$tmp/linked.log" || fail "the run with links did not have the demo's print system"
for i in "${!links[@]}"; do
  { [ "$(cat "$tmp/pointed-$i")" = kept ] && [ "$(stat -c %a "$tmp/pointed-$i")" = 640 ]; } \
    || fail "the run wrote through the link ${links[i]}"
done
[ -z "$(ls -A "$tmp/pointed-log")" ] || fail "the run wrote through the link log: $(ls -A "$tmp/pointed-log")"

# A demo folder whose path holds what the daemon cannot take in its own
# paths (':' read as a port, ';' cutting its filters' paths, a line break
# ending a line of its configuration): its print system is under /tmp, and
# prints.
odd=(':' ';' $'\n' $'\r')
for i in "${!odd[@]}"; do
  demo="$tmp/odd-$i/a${odd[i]}b/demo"
  print_through "$demo" "odd-$i" || fail "the run in $(printf %q "$demo") did not print"
  grep -q "^The print system is in /tmp/vesk-demo-cups\.[A-Za-z0-9]*\.$" "$tmp/odd-$i.log" \
    || fail "the run in $(printf %q "$demo") kept its print system in the demo folder"
done

# A daemon that stops at its start is told by what it said at this start; a
# daemon that never answers is waited for with a word, and given up once the
# start's time is out, not after the wait of each question.
ends "${fake_run[stops]}" 300 || fail "the run on a daemon that stops at its start did not end"
wait "${fake_run[stops]}" || fail "the run on a daemon that stops at its start did not run its command"
stops="$tmp/stops/demo/cups/log"
{
  grep -qx "The demo's print system stopped at its start; what it said is in $stops/cupsd.out:" "$tmp/stops.log" \
    && grep -qx "cupsd: this daemon stops at its start" "$tmp/stops.log" \
    && ! grep -q "earlier daemon's line" "$tmp/stops.log"
} || fail "the run does not tell what the daemon said at its start"
grep -q "an earlier daemon's line" "$stops/error_log.O" || fail "the earlier daemon's log is not kept"
# One that said nothing is told so, naming only a log it wrote.
ends "${fake_run[silent]}" 300 || fail "the run on a daemon that stops without a word did not end"
silent="$tmp/silent/demo/cups/log"
grep -qx "The demo's print system stopped at its start, and said nothing ($silent/cupsd.out is empty, and it wrote no error_log)." \
  "$tmp/silent.log" || fail "the run does not tell truly that the daemon said nothing"
{ [ -f "$silent/cupsd.out" ] && [ ! -e "$silent/error_log" ]; } || fail "the logs of the daemon that said nothing: $(ls "$silent")"
left=$(((fake_start[hangs] + 50 - SECONDS) * 10))
ends "${fake_run[hangs]}" $((left > 0 ? left : 1)) \
  || fail "the run on a daemon that never answers still waits after 50 s"
hangs="$tmp/hangs/demo/cups/log"
{
  grep -qx "Waiting for the demo's print system to answer (at most 30 seconds)." "$tmp/hangs.log" \
    && grep -qx "The demo's print system did not answer within 30 seconds; what it said is in $hangs/cupsd.out:" "$tmp/hangs.log" \
    && grep -qx "The demo's print system could not start: the program starts without a printer." "$tmp/hangs.log"
} || fail "the run does not tell that the daemon did not answer"

if [ "$(id -u)" -ne 0 ]; then
  echo "ok (not as root: runs where lp cannot reach the demo, or of one user after another, not checked)"
  exit 0
fi

# As root, where the print system's user lp cannot reach the demo folder,
# the run's print system is in a folder under /tmp. A run killed outright
# leaves it; the next run removes it.
closed="$tmp/closed/r"
make_repo "$closed"
chmod 700 "$tmp/closed"
start "$closed" closed
grep -q "user lp cannot reach the demo folder" "$tmp/closed.log" || fail "the run does not say that lp cannot reach the demo folder"
left=$(environ_of "$program" CUPS_SERVERROOT)
[[ $left == /tmp/vesk-demo-cups.* ]] || fail "the print system's folder is '$left'"
outside+=("$left")
daemon=$(the_daemon "$left")
{
  kill -KILL "$run"
  wait "$run"
} 2>/dev/null || true
ends "$daemon" || fail "the daemon outlived a killed run"
kill -TERM "$program"
ends "$program" || fail "the program did not end"
[ -d "$left" ] || fail "the killed run's folder $left is gone before the next run"
start "$closed" closed-again
[ ! -e "$left" ] || fail "the run left the killed run's print system folder $left"
left=$(environ_of "$program" CUPS_SERVERROOT)
kill -TERM "$run"
run_ends_with 143 "where lp cannot reach the demo folder, on SIGTERM"
[ ! -e "$left" ] || fail "the run left its print system folder $left"

mkdir "$tmp/nobody"
chown nobody:nogroup "$tmp/nobody"
as_nobody=(HOME="$tmp/nobody" XDG_RUNTIME_DIR="$tmp/nobody" setpriv --reuid=nobody --regid=nogroup --clear-groups --)

# A run of another user, then one as root in that user's folder: a daemon
# started as root runs no filter from the user's demo/cups, so the run as
# root has a print system of its own, and prints into the user's
# demo/printed.
mkdir "$tmp/m"
chown nobody:nogroup "$tmp/m"
print_through "$tmp/m/demo" user-first "${as_nobody[@]}" || fail "the run as another user did not print"
grep -qx "The print system is in $tmp/m/demo/cups." "$tmp/user-first.log" \
  || fail "the run as another user did not have the demo's print system"
print_through "$tmp/m/demo" root-after || fail "the run as root after one of another user did not print"
grep -q "^$tmp/m/demo/cups is nobody's (a run as nobody made it?): this run has a print system of its own in /tmp/" \
  "$tmp/root-after.log" || fail "the run as root does not say that demo/cups is another user's"

# A run as root leaves build/ and demo/ root's: a later run as another user
# says what to do before it builds, and stops. scripts/build, run alone,
# does the same for build/.
shared="$tmp/u"
make_repo "$shared"
start "$shared" as-root
kill -TERM "$run"
run_ends_with 143 "as root on SIGTERM"
env "${as_nobody[@]}" "$shared/scripts/run" >"$tmp/stuck.log" 2>&1 &
run=$!
started+=("$run")
run_ends_with 1 "as another user in root's build/ and demo/"
{
  grep -qx "Files in build/ and demo/ are not yours to write (a run as root made them root's?): give them back with\
 \"sudo chown -R nobody:nogroup $shared/build $shared/demo\", then run again." "$tmp/stuck.log" \
    && ! grep -q Building "$tmp/stuck.log"
} || fail "the run as another user does not say what to do before it builds"
mkdir -p "$tmp/b/scripts" "$tmp/b/build"
cp "$src/scripts/build" "$tmp/b/scripts/"
printf '#!/bin/sh\necho Installing.\n' >"$tmp/b/scripts/install-deps"
chmod +x "$tmp/b/scripts/install-deps"
: >"$tmp/b/build/build.ninja"
answer=$(env "${as_nobody[@]}" "$tmp/b/scripts/build" 2>&1) && fail "scripts/build went on in root's build/"
[ "$answer" = "Files in build/ are not yours to write (a build as root made them root's?): give them back with\
 \"sudo chown -R nobody:nogroup $tmp/b/build\", then run it again." ] || fail "scripts/build in root's build/ says: $answer"

# Given build/ and demo/ back, but not demo/cups and demo/printed, a run as
# another user starts with a print system of its own and keeps its
# documents in a folder it names.
find "$shared/build" "$shared/demo" \( -path "$shared/demo/cups" -o -path "$shared/demo/printed" \) -prune \
  -o -exec chown -h nobody:nogroup {} +
start "$shared" as-nobody "${as_nobody[@]}"
[ "$(ask "$program" lpstat -d)" = "system default destination: vesk-pdf-a4" ] \
  || fail "the run as another user after one as root has no print system with its printer"
kept=$(sed -n 's|^Printed documents land in \(/tmp/vesk-demo-printed\.[^/]*\)/\.$|\1|p' "$tmp/as-nobody.log")
[ -n "$kept" ] || fail "the run as another user does not name a folder under /tmp for its documents"
print_job "$program" "QA2 Buy Off"
lands "$kept/job-$job-QA2 Buy Off.pdf"
left=$(environ_of "$program" CUPS_SERVERROOT)
kill -TERM "$run"
run_ends_with 143 "as another user on SIGTERM"
[ ! -e "$left" ] || fail "the run as another user left its print system folder $left"
echo "ok"
