#!/usr/bin/env bash
# The program under a real window manager (openbox): closed through the window
# manager, the farewell box a modal dialog that takes the focus back when the
# main window is clicked or activated, fullscreen and resize requests, signals
# in every state, and no process left behind without a session bus; the
# program reads no Compose table as it starts, and what it launches sees the
# input method settings as they were.
#
# E2E_CLOSES and E2E_FAREWELLS set how many closes through the window manager
# and farewell dismissals are made (a few by default; 50 for a soak run). Every
# run's exit status is tallied and printed.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh" "${1:-}"

readonly CLOSES=${E2E_CLOSES:-6} FAREWELLS=${E2E_FAREWELLS:-3}
# BARE: background of the main window that the farewell box does not cover.
readonly BALL=(165 117) RETRY=(169 253) BANNER=(174 463) BARE=(20 20)

# --- runs without a session bus, and what they leave behind -------------------------

# A session bus's autolauncher that leaves a process behind, as the real one
# leaves its bus daemon for as long as the X server runs.
cat >"$E2E_TMP/bin/dbus-launch" <<EOF
#!/bin/sh
echo "dbus-launch \$*" >>"$E2E_TMP/dbus-launch.log"
sleep 600 </dev/null >/dev/null 2>&1 &
exit 1
EOF
chmod +x "$E2E_TMP/bin/dbus-launch"
# The opener records what it was given and whether it saw a session bus address.
cat >"$E2E_TMP/bin/xdg-open" <<EOF
#!/bin/sh
line=\$(basename "\$0")
for word in "\$@"; do line="\$line\$(printf '\t')\$word"; done
printf '%s\n' "\$line" >>"$E2E_LAUNCHES"
printf '%s\n' "\${DBUS_SESSION_BUS_ADDRESS-unset}" >>"$E2E_TMP/opener-bus.log"
printf '%s %s %s\n' "\${XMODIFIERS-unset}" "\${XCOMPOSEFILE-unset}" "\${LC_ALL-unset}" >>"$E2E_TMP/opener-input.log"
EOF
chmod +x "$E2E_TMP/bin/xdg-open"

# The user's Compose table is a pipe without a writer: a program that opened
# it to read it would wait forever and show no window.
mkfifo "$E2E_TMP/Compose"
readonly INPUT_SETTINGS="@im=xinglan-e2e $E2E_TMP/Compose"

RUN=0
# Each run is marked in its environment, which every process it starts inherits.
start() {
  RUN=$((RUN + 1))
  e2e_start_program -u DBUS_SESSION_BUS_ADDRESS -u LC_ALL "XINGLAN_E2E_RUN=$$.$RUN" \
    "XMODIFIERS=${INPUT_SETTINGS% *}" "XCOMPOSEFILE=${INPUT_SETTINGS#* }"
}

# The processes other than the opener that carry this run's mark.
left_behind() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    if grep -qxz "XINGLAN_E2E_RUN=$$.$RUN" "$environ" 2>/dev/null &&
      ! grep -q xdg-open "/proc/$pid/cmdline" 2>/dev/null; then
      echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline")"
    fi
  done
}

# Standard error holds nothing but the notes of X errors the program carried on after.
expect_quiet_stderr() {
  local other
  other=$(grep -v ': X error .*; carrying on$' "$E2E_TMP/program.err" || true)
  [[ -z $other ]] || e2e_fail "$1: unexpected standard error: $other"
}

# Tallies of exit statuses, by kind of end.
declare -A TALLY
# finish KIND WHAT LAUNCHES: the program ends within 10 s; its status is tallied
# (the test fails at its end unless every one was 0), LAUNCHES launches were
# recorded, nothing it started but the opener remains and standard error is quiet.
finish() {
  local kind=$1 what=$2 launches=$3 status=0 left
  e2e_poll 10 e2e_program_ended || e2e_fail "$what: the program still runs 10 s later"
  wait "$E2E_PROGRAM_PID" || status=$?
  E2E_PROGRAM_PID=
  TALLY[$kind $status]=$((${TALLY[$kind $status]:-0} + 1))
  if ((status != 0)); then
    echo "NOT OK: $what: exit status $status" >&2
    cat "$E2E_TMP/program.err" >&2
    return
  fi
  e2e_expect_launches "$launches" "$what" >/dev/null
  left=$(left_behind)
  if [[ -n $left ]]; then
    kill $(cut -d' ' -f1 <<<"$left") 2>/dev/null || true
    e2e_fail "$what: processes of the program remain: $left"
  fi
  [[ ! -s $E2E_TMP/dbus-launch.log ]] || e2e_fail "$what: a session bus was autolaunched: $(cat "$E2E_TMP/dbus-launch.log")"
  expect_quiet_stderr "$what"
}

# --- playing ---------------------------------------------------------------------------

retry_shown() {
  e2e_shot "$E2E_TMP/retry.png" && (($(e2e_count "$E2E_TMP/retry.png" 125 233 88 40 "$E2E_NOT_WHITE") >= 1000))
}
retry_hidden() { ! retry_shown; }

# Five reveals and four retries, then the fifth retry click; sets BOX to the farewell box.
play_to_farewell() {
  local turn
  for turn in 1 2 3 4 5; do
    e2e_click "${BALL[@]}"
    e2e_poll 10 retry_shown || e2e_fail "turn $turn: the ball press revealed nothing"
    e2e_click "${RETRY[@]}"
    ((turn == 5)) || e2e_poll 10 retry_hidden || e2e_fail "turn $turn: the retry click dealt no new turn"
  done
  BOX=$(timeout 10 xdotool search --sync --onlyvisible --name '^作者的话' | head -n 1) || true
  [[ -n $BOX ]] || e2e_fail "no farewell box within 10 s of the fifth retry click"
}

e2e_start_xvfb 1024x768
e2e_start_openbox

echo "--- $CLOSES closes through the window manager, every other one after the site was launched"
for ((i = 1; i <= CLOSES; i++)); do
  start
  launches=0
  if ((i % 2 == 0)); then
    e2e_click "${BANNER[@]}"
    e2e_poll 10 e2e_launches_reach 1 || e2e_fail "close $i: the banner press launched nothing"
    launches=1
  fi
  wmctrl -i -c "$E2E_MAIN"
  finish close "close $i through the window manager" "$launches"
done

echo "--- $FAREWELLS farewells, dismissed after the main window was clicked or activated"
keys=(Return Escape space)
for ((i = 1; i <= FAREWELLS; i++)); do
  start
  play_to_farewell
  if ((i == 1)); then
    # What the window manager is told, and what it made of it.
    props=$(xprop -id "$BOX")
    grep -q '^_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG$' <<<"$props" ||
      e2e_fail "the farewell box's type: $(grep '^_NET_WM_WINDOW_TYPE' <<<"$props")"
    grep -q '^_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_MODAL' <<<"$props" ||
      e2e_fail "the farewell box is not modal: $(grep '^_NET_WM_STATE' <<<"$props")"
    owner=$(sed -n 's/^WM_TRANSIENT_FOR(WINDOW): window id # //p' <<<"$props")
    (($(printf '%d' "$owner") == E2E_MAIN)) || e2e_fail "the farewell box is transient for \"$owner\", not the main window"
    size=$(xwininfo -id "$BOX" | sed -n 's/^ *Width: *\([0-9]*\)$/\1/p; s/^ *Height: *\([0-9]*\)$/\1/p' | paste -sd x)
    grep -q "minimum size: ${size/x/ by }$" <<<"$props" && grep -q "maximum size: ${size/x/ by }$" <<<"$props" ||
      e2e_fail "the farewell box's size ($size) is not fixed: $(grep -A3 WM_NORMAL_HINTS <<<"$props")"
    actions=$(sed -n 's/^_NET_WM_ALLOWED_ACTIONS(ATOM) = //p' <<<"$props")
    [[ $actions == *_NET_WM_ACTION_CLOSE* ]] || e2e_fail "openbox does not let the farewell box be closed: $actions"
    for action in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
      [[ $actions != *_NET_WM_ACTION_$action* ]] || e2e_fail "openbox lets the farewell box $action: $actions"
    done
    e2e_ok "the farewell box: a dialog, modal, transient for the main window, ${size} fixed; openbox allows ${actions}"
  fi
  e2e_poll 10 e2e_focused_on "$BOX" || e2e_fail "farewell $i: the box did not get the focus"
  case $(((i - 1) % 3)) in
    0)
      e2e_click "${BARE[@]}"
      how="main window clicked"
      ;;
    1)
      wmctrl -i -a "$E2E_MAIN"
      how="main window activated"
      ;;
    2)
      # As under a window manager that knows no modal dialogs: openbox lets the
      # main window take the focus, and the program hands it back to the box.
      wmctrl -i -r "$BOX" -b remove,modal
      e2e_click "${BARE[@]}"
      how="main window clicked, the box not modal to openbox"
      ;;
  esac
  e2e_poll 10 e2e_focused_on "$BOX" ||
    e2e_fail "farewell $i, $how: the focus stays on $(xdotool getwindowfocus), not the box $BOX"
  key=${keys[$(((i - 1) % 3))]}
  xdotool key "$key"
  finish farewell "farewell $i, $how, then $key" 1
done

echo "--- fullscreen and resize requests"
start
wmctrl -i -r "$E2E_MAIN" -b add,fullscreen
sleep 0.5
wmctrl -i -r "$E2E_MAIN" -b remove,fullscreen
xdotool windowsize "$E2E_MAIN" 900 700
sleep 0.5
e2e_program_ended && e2e_fail "the program ended after fullscreen and resize requests"
e2e_click "${BALL[@]}"
e2e_poll 10 retry_shown || e2e_fail "after fullscreen and resize requests the ball press revealed nothing"
e2e_key "$E2E_MAIN" Escape
finish other "Esc after fullscreen and resize requests" 0

echo "--- signals"
# signal_in STATE SIGNAL: STATE is covered, revealed or farewell.
signal_in() {
  local state=$1 signal=$2 launches=0
  start
  case $state in
    revealed)
      e2e_click "${BALL[@]}"
      e2e_poll 10 retry_shown || e2e_fail "the ball press revealed nothing"
      ;;
    farewell)
      play_to_farewell
      # The box goes, and the program ends without opening the site: the
      # user is logging out or shutting down, not leaving the trick.
      ;;
  esac
  kill -s "$signal" "$E2E_PROGRAM_PID"
  finish signal "SIG$signal while $state" "$launches"
}
signal_in covered TERM
signal_in revealed INT
signal_in farewell TERM

echo "--- exit statuses"
failed=0
for kind in "${!TALLY[@]}"; do
  read -r what status <<<"$kind"
  echo "$what: ${TALLY[$kind]} x status $status"
  ((status == 0)) || failed=1
done | sort
for kind in "${!TALLY[@]}"; do [[ $kind == *' 0' ]] || failed=1; done
((failed == 0)) || e2e_fail "some runs did not end with status 0"
(($(grep -cvx unset "$E2E_TMP/opener-bus.log") == 0)) ||
  e2e_fail "the opener saw a session bus address: $(sort -u "$E2E_TMP/opener-bus.log")"
e2e_ok "every run ended with status 0, left nothing behind but the opener, autolaunched no session bus"
[[ -s $E2E_TMP/opener-input.log ]] || e2e_fail "the opener was never launched"
(($(grep -cvxF "$INPUT_SETTINGS unset" "$E2E_TMP/opener-input.log") == 0)) ||
  e2e_fail "the opener saw other input method settings: $(sort -u "$E2E_TMP/opener-input.log")"
e2e_ok "no Compose table read; the opener saw XMODIFIERS, XCOMPOSEFILE and LC_ALL as they were"
