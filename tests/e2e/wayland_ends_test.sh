#!/usr/bin/env bash
# The program as a Wayland client in an environment that could mislead it,
# and its end when the compositor dies under it: SDL_VIDEODRIVER=wayland and
# DISPLAY (set or unset) change nothing; a compositor killed under the running
# program ends it within a second, with the documented status and one line on
# standard error, having spent almost no CPU meanwhile.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh" "${1:-}"
# shellcheck source=wayland_lib.sh
source "$(dirname "$0")/wayland_lib.sh"

readonly LOST_STATUS=69 # the documented status for a lost display
readonly BALL=(165 117)

retry_shown() {
  e2e_shot "$E2E_TMP/retry.png" && (($(e2e_count "$E2E_TMP/retry.png" 125 233 88 40 "$E2E_NOT_WHITE") >= 1000))
}

echo "--- the environment: SDL_VIDEODRIVER and DISPLAY"
wl_start_compositor sway 2
# environment_changes_nothing WHAT ENV...: the main window under sway as always, ended by Esc.
environment_changes_nothing() {
  local what=$1 window
  shift
  wl_start_program "$@"
  window=$(wl_window ".pid == $E2E_PROGRAM_PID")
  [[ $(jq -r '"\(.app_id) \(.width)x\(.height)"' <<<"$window") == "$WL_APP_ID 680x527" ]] ||
    e2e_fail "$what: sway shows $window"
  e2e_wait_state covered "$what: first sight"
  [[ ! -s $E2E_TMP/program.err ]] || e2e_fail "$what: the program wrote to standard error: $(cat "$E2E_TMP/program.err")"
  wl_key Escape
  e2e_expect_exit 0 "$what: the window of $WL_APP_ID at 680x527, ended by Esc"
}
environment_changes_nothing "SDL_VIDEODRIVER=wayland" SDL_VIDEODRIVER=wayland
environment_changes_nothing "SDL_VIDEODRIVER=x11" SDL_VIDEODRIVER=x11
environment_changes_nothing "DISPLAY unset" -u DISPLAY
wl_stop_compositor

# compositor_killed COMPOSITOR SCALE STATE: the compositor killed (SIGKILL)
# while the program is in STATE: covered (the ball animates) or revealed
# (nothing animates: the program waits without a deadline).
compositor_killed() {
  local compositor=$1 scale=$2 state=$3 what="$1 killed while $3" ticks ticks_before ticks_after start elapsed status=0
  echo "--- $what"
  wl_start_compositor "$compositor" "$scale"
  wl_start_program
  e2e_wait_state covered "$what: first sight"
  if [[ $state == revealed ]]; then
    e2e_click "${BALL[@]}"
    e2e_poll 10 retry_shown || e2e_fail "$what: the ball press revealed nothing"
  fi
  ticks_before=$(e2e_cpu_ticks "$E2E_PROGRAM_PID")
  ticks_after=$ticks_before
  start=$(e2e_now_ms)
  kill -9 "$E2E_WM_PID"
  # The CPU time is sampled until the process is gone (and reaped by the shell).
  while ticks=$(e2e_cpu_ticks "$E2E_PROGRAM_PID") && [[ -n $ticks ]]; do
    ticks_after=$ticks
    (($(e2e_now_ms) - start < 5000)) || e2e_fail "$what: the program still runs 5 s later"
    sleep 0.02
  done
  elapsed=$(($(e2e_now_ms) - start))
  wait "$E2E_PROGRAM_PID" || status=$?
  E2E_PROGRAM_PID=
  wait "$E2E_WM_PID" 2>/dev/null || true
  E2E_WM_PID=
  ((status == LOST_STATUS)) || e2e_fail "$what: exit status $status, expected $LOST_STATUS"
  ((elapsed <= 1000)) || e2e_fail "$what: the program took $elapsed ms to end"
  # Clock ticks are hundredths of a second.
  ((ticks_after - ticks_before <= 20)) ||
    e2e_fail "$what: the program used $((ticks_after - ticks_before)) clock ticks of CPU time before it ended"
  (($(wc -l <"$E2E_TMP/program.err") == 1)) && grep -q '^xinglan: .*compositor' "$E2E_TMP/program.err" ||
    e2e_fail "$what: standard error is not one line of the program's about the compositor: $(cat "$E2E_TMP/program.err")"
  (($(e2e_launch_count) == 0)) || e2e_fail "$what: launches: $(cat "$E2E_LAUNCHES")"
  e2e_ok "$what: gone after $elapsed ms, $((ticks_after - ticks_before)) ticks of CPU time, status $status: $(cat "$E2E_TMP/program.err")"
  wl_stop_compositor
}

compositor_killed sway 1 covered
compositor_killed weston 2 revealed
