#!/usr/bin/env bash
# The trick played through to the farewell under Wayland compositors, by
# presses at the places the output scale gives: five reveals, four retries,
# the fifth retry's farewell box (a second toplevel) dismissed by OK or
# Return, and exactly one launch of the site, with an activation token where
# the compositor offers xdg-activation (sway) and none where it does not
# (weston).
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh" "${1:-}"
# shellcheck source=wayland_lib.sh
source "$(dirname "$0")/wayland_lib.sh"

readonly BALL=(165 117) RETRY=(169 253) BANNER=(174 463)
readonly FAREWELL_TITLE="作者的话！"

# Five deals, each revealed by the ball; the fifth retry click opens the farewell.
play_to_farewell() {
  local turn
  e2e_wait_state covered "$1: first sight"
  for turn in 1 2 3 4 5; do
    wl_click "${BALL[@]}"
    e2e_wait_state revealed "$1: turn $turn, the ball pressed"
    if ((turn < 5)); then
      wl_click "${RETRY[@]}"
      e2e_wait_state covered "$1: retry $turn"
    fi
  done
  (($(e2e_launch_count) == 0)) || e2e_fail "$1: launches before the farewell: $(cat "$E2E_LAUNCHES")"
  e2e_ok "$1: five deals, each covered, then revealed by the ball"
  wl_click "${RETRY[@]}"
}

farewell_shown() {
  wl_check_running
  FAREWELL=$(wl_window ".pid == $E2E_PROGRAM_PID and .name == \"$FAREWELL_TITLE\"")
  [[ -n $FAREWELL ]]
}
farewell_focused() { farewell_shown && [[ $(jq -r .focused <<<"$FAREWELL") == true ]]; }
farewell_urgent() { farewell_shown && [[ $(jq -r .urgent <<<"$FAREWELL") == true ]]; }
main_focused() { [[ -n $(wl_window ".pid == $E2E_PROGRAM_PID and .name == \"$E2E_TITLE\" and .focused") ]]; }

# farewell COMPOSITOR SCALE DISMISS: the farewell box as the compositor
# reports it, then dismissed by DISMISS: ok (a click on OK) or return (the
# Return key, after a press on the main window, which takes no input while
# the box is open; under sway the main window then has the keyboard, and the
# program asks for the box's activation, which sway shows by marking the box
# urgent: the key must still reach the box).
farewell() {
  local compositor=$1 scale=$2 dismiss=$3 what="$1 at scale $2" x y w h
  echo "--- $what: the farewell dismissed by $dismiss"
  wl_start_compositor "$compositor" "$scale"
  wl_start_program
  play_to_farewell "$what"
  e2e_poll 10 farewell_shown || e2e_fail "$what: no farewell box within 10 s of the fifth retry click: $(wl_windows)"
  read -r x y w h <<<"$(jq -r '"\(.x) \(.y) \(.width) \(.height)"' <<<"$FAREWELL")"
  [[ $(jq -r .app_id <<<"$FAREWELL") == "$WL_APP_ID" ]] || e2e_fail "$what: the farewell box is not a window of $WL_APP_ID: $FAREWELL"
  if [[ $compositor == sway ]]; then
    [[ $(jq -r .floating <<<"$FAREWELL") == true ]] || e2e_fail "$what: sway tiles the farewell box: $FAREWELL"
    e2e_poll 10 farewell_focused || e2e_fail "$what: the farewell box never got the focus: $(wl_windows)"
  fi
  e2e_ok "$what: the farewell box \"$FAREWELL_TITLE\" of $WL_APP_ID, ${w}x$h logical pixels at ($x, $y)"
  e2e_shot "$E2E_TMP/farewell.png"
  wl_keep_screen "$E2E_TMP/farewell.png" "$compositor-scale$scale-farewell"

  if [[ $dismiss == return ]]; then
    wl_click "${BANNER[@]}"
    if [[ $compositor == sway ]]; then
      e2e_poll 10 farewell_urgent || e2e_fail "$what: a press on the main window did not activate the farewell box: $(wl_windows)"
      main_focused || e2e_fail "$what: the main window does not have the keyboard: $(wl_windows)"
      e2e_ok "$what: a press on the main window, which now has the keyboard, asked for the farewell box's activation"
    fi
  fi
  # From here on only the farewell's launch asks for a token.
  WL_SWAY_LOG_MARK=$(wc -l <"$E2E_TMP/sway.log" 2>/dev/null || echo 0)
  case $dismiss in
    # OK sits at the bottom centre: 23 high, 12 above the bottom edge.
    ok) xdotool mousemove $((scale * (x + w / 2))) $((scale * (y + h - 24))) click 1 ;;
    return) wl_key Return ;;
  esac
  e2e_expect_exit 0 "$what: farewell dismissed by $dismiss"
  e2e_expect_launches 1 "$what: farewell dismissed by $dismiss"
  if [[ $compositor == sway ]]; then
    wl_expect_activations 1 token "$what: the farewell's launch"
    wl_expect_tokens_accepted "$what"
  else
    wl_expect_activations 1 none "$what: the farewell's launch (weston offers no xdg-activation)"
  fi
  wl_stop_compositor
}

farewell sway 2 ok
farewell sway 1 return
farewell weston 2 return
