#!/usr/bin/env bash
# Without a display it can draw on, the program says why on standard error, on
# one line naming the display, and ends with status 255 (the designed -1),
# without a crash or a hang: no server there, a server that refuses it, no
# descriptors left to connect with. (Pixels it has no format for:
# display_depth_test.sh.)
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh" "${1:-}"

# expect_no_display WHAT ENV...: runs the program under env with ENV added.
expect_no_display() {
  local what=$1 status=0
  shift
  timeout -s KILL 10 env -u WAYLAND_DISPLAY "$@" PATH="$E2E_TMP/bin:$PATH" "$E2E_PROGRAM" \
    >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
  ((status != 137)) || e2e_fail "$what: still running after 10 s"
  ((status == 255)) || e2e_fail "$what: exit status $status, expected 255 ($(cat "$E2E_TMP/err"))"
  grep -qi 'display' "$E2E_TMP/err" ||
    e2e_fail "$what: standard error does not tell of the display: $(cat "$E2E_TMP/err")"
  [[ ! -s $E2E_LAUNCHES ]] || e2e_fail "$what: something was launched: $(cat "$E2E_LAUNCHES")"
  e2e_ok "$what: status 255; standard error: $(grep -i 'display' "$E2E_TMP/err")"
}

expect_no_display "DISPLAY unset" -u DISPLAY
expect_no_display "DISPLAY=:nonexistent" DISPLAY=:nonexistent

# expect_refusal WHAT LINE ENV...: under env with ENV added, the program ends
# with status 255, and standard error is one line that LINE (a pattern) matches.
expect_refusal() {
  local what=$1 line=$2 status=0
  shift 2
  timeout -s KILL 10 env -u WAYLAND_DISPLAY "$@" PATH="$E2E_TMP/bin:$PATH" "$E2E_PROGRAM" \
    >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
  ((status != 137)) || e2e_fail "$what: still running after 10 s"
  ((status == 255)) || e2e_fail "$what: exit status $status, expected 255 ($(cat "$E2E_TMP/err"))"
  # shellcheck disable=SC2053 # a pattern
  [[ $(cat "$E2E_TMP/err") == $line ]] ||
    e2e_fail "$what: standard error is \"$(cat "$E2E_TMP/err")\", expected the one line \"$line\""
  [[ ! -s $E2E_LAUNCHES ]] || e2e_fail "$what: something was launched: $(cat "$E2E_LAUNCHES")"
  e2e_ok "$what: status 255; standard error: $(cat "$E2E_TMP/err")"
}

# A display number nobody serves.
missing=99
while [[ -e /tmp/.X11-unix/X$missing ]]; do missing=$((missing + 1)); done
expect_refusal "no X server at :$missing" \
  "xinglan: cannot open the X display \":$missing\": no such display (no X server listens at /tmp/.X11-unix/X$missing)" \
  DISPLAY=":$missing"

# The Wayland compositor alone, where none is.
mkdir -m 700 "$E2E_TMP/runtime"
expect_refusal "no Wayland compositor wayland-missing" \
  "xinglan: cannot connect to the Wayland compositor \"wayland-missing\": no such display (no compositor listens at $E2E_TMP/runtime/wayland-missing)" \
  XINGLAN_PLATFORM=wayland XDG_RUNTIME_DIR="$E2E_TMP/runtime" WAYLAND_DISPLAY=wayland-missing

# A server that lets in only the holders of its cookie: one for any display
# number (FamilyWild, no number), as the server's number is its own choice.
cookie=$(mcookie)
printf 'ffff 0000  0000  0012 %s 0010 %s\n' "$(printf 'MIT-MAGIC-COOKIE-1' | od -An -tx1 | tr -d ' \n')" "$cookie" |
  xauth -f "$E2E_TMP/cookie" nmerge - 2>/dev/null # it says it makes the file
export XAUTHORITY=$E2E_TMP/cookie
e2e_start_xvfb 1024x768 24 -auth "$E2E_TMP/cookie"
expect_refusal "no cookie for $DISPLAY" \
  "xinglan: cannot open the X display \"$DISPLAY\": not authorised (the X server refused the connection: Authorization required, but no authorization protocol specified)" \
  XAUTHORITY="$E2E_TMP/no-cookie"
# With 5 descriptors the program could not even read its cookie. Those the
# test's runner leaves open are closed first, so that the program has its
# standard three and two more, whoever runs the test.
# shellcheck disable=SC2016 # the program's path is the inner shell's $0
expect_refusal "ulimit -n 5 on $DISPLAY" \
  "xinglan: cannot open the X display \"$DISPLAY\": out of file descriptors (16 are needed, 2 more can be opened; ulimit -n sets the limit)" \
  bash -c 'for fd in /proc/$$/fd/*; do n=${fd##*/}; ((n > 2)) && eval "exec $n>&-" 2>/dev/null; done
           ulimit -n 5 && exec "$0"' "$E2E_PROGRAM"
e2e_stop_xvfb
unset XAUTHORITY
