#!/usr/bin/env bash
# The X11 platform is a module the program loads when it tries X11: beside the
# program first, then in the folder it is installed to. A copy of the program
# that finds no module, or a broken one, says which file it could not load and
# why, on one line, and ends with status 255.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh" "${1:-}"

# The installed module's path, as compiled into the program.
installed=$(grep -aoE '/[[:graph:]]+/xinglan/xinglan-x11\.so' "$E2E_PROGRAM" | head -n 1) ||
  e2e_fail "the program names no installed X11 module"
lone=$E2E_TMP/lone
mkdir "$lone"
cp "$E2E_PROGRAM" "$lone/xinglan"

# expect_unloadable WHAT LINE: the copy, run for the X display alone, ends with
# status 255, and standard error is the one line LINE. A module installed on
# this machine is hidden from it under an empty folder of its own mount namespace.
expect_unloadable() {
  local what=$1 line=$2 status=0 hide=:
  [[ ! -d $(dirname "$installed") ]] || hide="mount -t tmpfs none $(dirname "$installed")"
  # shellcheck disable=SC2016 # the program's path is the inner shell's $0
  timeout -s KILL 10 env -u WAYLAND_DISPLAY XINGLAN_PLATFORM=x11 DISPLAY=:nonexistent \
    unshare --mount sh -c "$hide && exec \"\$0\"" "$lone/xinglan" >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
  ((status != 137)) || e2e_fail "$what: still running after 10 s"
  ((status == 255)) || e2e_fail "$what: exit status $status, expected 255 ($(cat "$E2E_TMP/err"))"
  [[ $(cat "$E2E_TMP/err") == "$line" ]] ||
    e2e_fail "$what: standard error is \"$(cat "$E2E_TMP/err")\", expected the one line \"$line\""
  e2e_ok "$what: status 255; standard error: $line"
}

expect_unloadable "no module beside the program nor installed" \
  "xinglan: cannot load the X11 platform $installed: cannot open shared object file: No such file or directory"
: >"$lone/xinglan-x11.so"
expect_unloadable "an empty module beside the program" \
  "xinglan: cannot load the X11 platform $lone/xinglan-x11.so: file too short"
