#!/usr/bin/env bash
# Started with its standard descriptors closed, as some launchers and service
# managers start programs, under openbox: descriptors 0 to 2 are /dev/null,
# never the X connection, so nothing the program writes to standard error
# reaches the X server; its window destroyed by another client, it ends with
# 0 within a second, as it does with them open.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh" "${1:-}"

# start_with_closed "N...": the program with these of 0, 1 and 2 closed.
start_with_closed() {
  : >"$E2E_LAUNCHES"
  (
    exec </dev/null >"$E2E_TMP/program.out" 2>"$E2E_TMP/program.err"
    [[ " $1 " != *" 0 "* ]] || exec 0<&-
    [[ " $1 " != *" 1 "* ]] || exec 1>&-
    [[ " $1 " != *" 2 "* ]] || exec 2>&-
    PATH="$E2E_TMP/bin:$PATH" exec env --default-signal=INT,TERM -u WAYLAND_DISPLAY -u XINGLAN_SCALE -u GDK_SCALE \
      "$E2E_PROGRAM"
  ) &
  E2E_PROGRAM_PID=$!
  e2e_wait_main_window
}

# closed_case "N..." WHAT
closed_case() {
  local closed=$1 what=$2 descriptor targets=() start_ms elapsed status=0
  echo "--- $what closed"
  start_with_closed "$closed"
  for descriptor in $closed; do
    targets+=("$descriptor:$(readlink "/proc/$E2E_PROGRAM_PID/fd/$descriptor" || echo closed)")
  done

  start_ms=$(e2e_now_ms)
  e2e_xprobe destroy "$E2E_MAIN"
  e2e_poll 10 e2e_program_ended || e2e_fail "$what closed: the program still runs 10 s after its window was destroyed"
  elapsed=$(($(e2e_now_ms) - start_ms))
  wait "$E2E_PROGRAM_PID" || status=$?
  E2E_PROGRAM_PID=
  ((status == 0)) || e2e_fail "$what closed: exit status $status after the window was destroyed, expected 0"
  ((elapsed <= 1000)) || e2e_fail "$what closed: the program took $elapsed ms to end after its window was destroyed"
  e2e_ok "$what closed: window destroyed by another client, exit status 0 after $elapsed ms"

  for descriptor in "${targets[@]}"; do
    [[ ${descriptor#*:} == /dev/null ]] ||
      e2e_fail "$what closed: descriptor ${descriptor%%:*} of the running program was ${descriptor#*:}, not /dev/null"
  done
  e2e_ok "$what closed: descriptor(s) $closed of the running program were /dev/null"
}

e2e_start_xvfb 1024x768
e2e_start_openbox
closed_case "0 1 2" "standard input, output and error"
closed_case "2" "standard error alone"
closed_case "0 1" "standard input and output"
if [[ -s $E2E_TMP/program.err ]]; then
  e2e_ok "standard error, where it was open: $(paste -sd'|' "$E2E_TMP/program.err")"
fi
