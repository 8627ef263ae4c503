#!/usr/bin/env bash
# The display misbehaving under the running program, under openbox: the X
# server goes away (killed, or shut down in order) in each state of the
# program, and the main window is destroyed behind the program's back.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh" "${1:-}"

readonly LOST_STATUS=69 # the documented status for a lost display
readonly BALL=(165 117) RETRY=(169 253)

retry_shown() {
  e2e_shot "$E2E_TMP/retry.png" && (($(e2e_count "$E2E_TMP/retry.png" 125 233 88 40 "$E2E_NOT_WHITE") >= 1000))
}
retry_hidden() { ! retry_shown; }

# Five reveals and four retries: the next retry click shows the farewell box.
reach_fifth_retry() {
  local turn
  for turn in 1 2 3 4 5; do
    e2e_click "${BALL[@]}"
    e2e_poll 10 retry_shown || e2e_fail "turn $turn: the ball press revealed nothing"
    ((turn == 5)) && break
    e2e_click "${RETRY[@]}"
    e2e_poll 10 retry_hidden || e2e_fail "turn $turn: the retry click dealt no new turn"
  done
}

# The program's state: covered (the ball animates), revealed (nothing
# animates: the program waits without a deadline) or farewell (the box's own loop).
reach() {
  local turn
  case $1 in
    covered) ;;
    revealed)
      e2e_click "${BALL[@]}"
      e2e_poll 10 retry_shown || e2e_fail "the ball press revealed nothing"
      ;;
    farewell)
      reach_fifth_retry
      e2e_click "${RETRY[@]}"
      timeout 10 xdotool search --sync --onlyvisible --name '^作者的话' >/dev/null ||
        e2e_fail "no farewell box within 10 s of the fifth retry click"
      ;;
  esac
}

# display_lost STATE SIGNAL: the X server is killed with SIGNAL while the
# program is in STATE. The program must be gone within a second with the
# documented status and one line on standard error, having used almost no CPU
# meanwhile (a program that spins on the dead connection uses all it gets).
display_lost() {
  local state=$1 signal=$2 what="X server killed with SIG$2 while $1" ticks ticks_before ticks_after start elapsed status=0
  e2e_start_xvfb 1024x768
  e2e_start_openbox
  e2e_start_program
  reach "$state"
  ticks_before=$(e2e_cpu_ticks "$E2E_PROGRAM_PID")
  ticks_after=$ticks_before
  start=$(e2e_now_ms)
  kill -s "$signal" "$E2E_XVFB_PID"
  # The CPU time is sampled until the process is gone (and reaped by the shell).
  while ticks=$(e2e_cpu_ticks "$E2E_PROGRAM_PID") && [[ -n $ticks ]]; do
    ticks_after=$ticks
    (($(e2e_now_ms) - start < 5000)) || e2e_fail "$what: the program still runs 5 s later"
    sleep 0.02
  done
  elapsed=$(($(e2e_now_ms) - start))
  wait "$E2E_PROGRAM_PID" || status=$?
  E2E_PROGRAM_PID=
  e2e_stop_xvfb
  ((status == LOST_STATUS)) || e2e_fail "$what: exit status $status, expected $LOST_STATUS"
  ((elapsed <= 1000)) || e2e_fail "$what: the program took $elapsed ms to end"
  # Clock ticks are hundredths of a second.
  ((ticks_after - ticks_before <= 20)) ||
    e2e_fail "$what: the program used $((ticks_after - ticks_before)) clock ticks of CPU time before it ended"
  (($(wc -l <"$E2E_TMP/program.err") == 1)) &&
    grep -qx "xinglan: the connection to the X display $DISPLAY was lost; ending with status $LOST_STATUS" \
      "$E2E_TMP/program.err" || e2e_fail "$what: standard error is not the one line expected"
  e2e_ok "$what: gone after $elapsed ms, $((ticks_after - ticks_before)) ticks of CPU time, status $status: $(cat "$E2E_TMP/program.err")"
}

display_lost covered KILL
display_lost revealed TERM
display_lost farewell KILL

echo "--- the main window destroyed by another client"
# The ball animates every 500 ms: frames may go to the window after it has gone.
e2e_start_xvfb 1024x768
e2e_start_openbox
e2e_start_program
e2e_xprobe destroy "$E2E_MAIN"
e2e_expect_exit 0 "main window destroyed: closed as by its close button"
grep -qx "xinglan: window $(printf '0x%x' "$E2E_MAIN") was destroyed by another client; closing it" "$E2E_TMP/program.err" ||
  e2e_fail "standard error does not tell of the destroyed window: $(cat "$E2E_TMP/program.err")"
[[ -z $(grep -v -e ': X error .*; carrying on$' -e 'destroyed by another client; closing it$' "$E2E_TMP/program.err") ]] ||
  e2e_fail "standard error holds more than notes: $(cat "$E2E_TMP/program.err")"
[[ -z $(sed 's/ for 0x[0-9a-f]*//' "$E2E_TMP/program.err" | grep ': X error' | sort | uniq -d) ]] ||
  e2e_fail "an X error was noted more than once: $(cat "$E2E_TMP/program.err")"
e2e_ok "standard error: $(paste -sd'|' "$E2E_TMP/program.err")"

echo "--- a window manager that stops answering while the farewell box is being shown"
e2e_start_program
reach_fifth_retry
# The keyboard: a stopped openbox holds every click in its grab.
e2e_key "$E2E_MAIN" Tab
kill -STOP "$E2E_WM_PID"
xdotool key space
# SDL now waits for the box to be mapped, which openbox never does.
sleep 1
e2e_program_ended && e2e_fail "the program ended before it was asked to"
kill -TERM "$E2E_PROGRAM_PID"
start=$(e2e_now_ms)
e2e_poll 10 e2e_program_ended || e2e_fail "SIGTERM while the window manager hangs: the program still runs 10 s later"
elapsed=$(($(e2e_now_ms) - start))
status=0
wait "$E2E_PROGRAM_PID" || status=$?
E2E_PROGRAM_PID=
kill -CONT "$E2E_WM_PID"
((status == 128 + 15)) || e2e_fail "SIGTERM while the window manager hangs: status $status, expected 143 (ended by the signal)"
grep -q 'still running 3 s after a quit request; ending at once$' "$E2E_TMP/program.err" ||
  e2e_fail "standard error does not say why the program ended: $(cat "$E2E_TMP/program.err")"
e2e_ok "SIGTERM while the window manager hangs: ended by the signal after $elapsed ms"
