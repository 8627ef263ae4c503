#!/usr/bin/env bash
# The command line of the real program: --help and --version print on
# standard output and end with status 0 without any display; a usage error
# says so on standard error and ends with status 2 before any window opens.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh" "${1:-}"

# run ARGUMENTS...: the program's status, with its output in out and err.
run() {
  local status=0
  timeout -s KILL 10 env -u WAYLAND_DISPLAY PATH="$E2E_TMP/bin:$PATH" "$E2E_PROGRAM" "$@" \
    >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
  ((status != 137)) || e2e_fail "xinglan $*: still running after 10 s"
  echo "$status"
}

# expect_print WHAT FIRST-LINE-PATTERN ARGUMENTS...
expect_print() {
  local what=$1 pattern=$2 status
  shift 2
  status=$(run "$@")
  ((status == 0)) || e2e_fail "$what: status $status, expected 0 ($(cat "$E2E_TMP/err"))"
  [[ ! -s $E2E_TMP/err ]] || e2e_fail "$what: standard error is not empty: $(cat "$E2E_TMP/err")"
  [[ $(head -n 1 "$E2E_TMP/out") =~ $pattern ]] ||
    e2e_fail "$what: first line \"$(head -n 1 "$E2E_TMP/out")\" does not match $pattern"
  [[ ! -s $E2E_LAUNCHES ]] || e2e_fail "$what: something was launched: $(cat "$E2E_LAUNCHES")"
  e2e_ok "$what: status 0, $(wc -l <"$E2E_TMP/out") lines on standard output"
}

# expect_usage_error WHAT MESSAGE ARGUMENTS...
expect_usage_error() {
  local what=$1 message=$2 status
  shift 2
  status=$(run "$@")
  ((status == 2)) || e2e_fail "$what: status $status, expected 2 ($(cat "$E2E_TMP/err"))"
  [[ ! -s $E2E_TMP/out ]] || e2e_fail "$what: standard output is not empty: $(cat "$E2E_TMP/out")"
  local expected
  expected=$(printf '%s\n' "xinglan: $message" "Usage: xinglan [OPTION]..." \
    "Try 'xinglan --help' for more information.")
  [[ $(cat "$E2E_TMP/err") == "$expected" ]] ||
    e2e_fail "$what: standard error is \"$(cat "$E2E_TMP/err")\", expected \"$expected\""
  e2e_ok "$what: status 2, \"xinglan: $message\""
}

readonly HELP='^Usage: xinglan \[OPTION\]\.\.\.$'
readonly VERSION='^xinglan \(星澜宝镜\) [0-9]+\.[0-9]+\.[0-9]+$'

# No display at all: what prints needs none.
unset DISPLAY
expect_print "--help without a display" "$HELP" --help
expect_print "--version without a display" "$VERSION" --version
expect_print "--help ends the reading" "$HELP" --help --bogus
grep -q '^      --version        output version information and exit$' "$E2E_TMP/out" ||
  e2e_fail "--help does not list --version: $(cat "$E2E_TMP/out")"

# With a display, a usage error still opens no window: the program would
# otherwise wait for the user, and the run would time out.
e2e_start_xvfb 1024x768
expect_usage_error "an unknown option" "unrecognized option '--bogus'" --bogus
expect_usage_error "a stray argument" "extra operand 'stray'" stray
expect_usage_error "a value for --version" "option '--version' doesn't allow an argument" --version=1
expect_usage_error "an argument after --" "extra operand '--help'" -- --help
expect_usage_error "a platform that is not one" "invalid platform 'sdl' for '--platform': wayland or x11" --platform=sdl
xdotool search --class xinglan >/dev/null 2>&1 && e2e_fail "a window of class xinglan exists"
e2e_ok "no window of class xinglan was left"
