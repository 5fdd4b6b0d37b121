#!/usr/bin/env bash
# Runs the real program on a virtual X server, the way a player starts it:
# it must open its window, save a screenshot when PrintScreen is pressed and
# quit with status 0 when the window is closed. The screenshot is then checked
# by desktop_probe against the colours given after the first three arguments.
#
#   desktop_run.sh <vantrel> <desktop_probe> <data folder> [check arguments...]
set -uo pipefail
program=$(realpath "$1") probe=$(realpath "$2") data=$(realpath "$3")
shift 3
title="Vantrel 3"
# Time for the logo to play out before the menu is photographed.
settle=${VANTREL_DESKTOP_SETTLE:-6}

work=$(mktemp -d)
server_pid= game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$server_pid" ] && kill -KILL "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "desktop run: $*" >&2
  [ -f "$log" ] && { echo "--- the program's log:" >&2; sed -e 's/<[^>]*>//g' -e 's/&nbsp;/ /g' "$log" | tail -n 30 >&2; }
  exit 1
}

# The server picks a free display and tells it on descriptor 3.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "desktop run: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

# A player of our own: fresh home, no settings, no sound card.
export HOME="$work/home" XDG_DATA_HOME="$work/home/share"
mkdir -p "$XDG_DATA_HOME"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy
saves="$XDG_DATA_HOME/Kestrune/Vantrel 3"
log="$saves/log.html"

(cd "$data" && exec "$program") >"$work/out.log" 2>&1 &
game_pid=$!

"$probe" wait "$title" 30 || fail "no window"
sleep "$settle"
kill -0 "$game_pid" 2>/dev/null || fail "the program ended on its own: $(cat "$work/out.log")"

# A slow machine may still show the logo: screenshots are taken until one
# shows what it should (or the attempts run out; the last one is judged).
shot= shown=
for attempt in $(seq 8); do
  "$probe" key "$title" Print || fail "cannot press PrintScreen"
  shot=
  for _ in $(seq 100); do
    shot=$(find "$saves" -maxdepth 1 -name "$(printf '%08d' $((attempt - 1))).tga" 2>/dev/null | head -n 1)
    [ -n "$shot" ] && break
    sleep 0.1
  done
  [ -n "$shot" ] || fail "PrintScreen saved no screenshot in $saves"
  if "$probe" check "$shot" "$@" 2>/dev/null; then
    shown=1
    break
  fi
  sleep 4
done

"$probe" close "$title" || fail "cannot close the window"
for _ in $(seq 200); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the program did not quit on a window close"
wait "$game_pid"
status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the program quit with status $status: $(cat "$work/out.log")"

[ -n "${VANTREL_DESKTOP_KEEP:-}" ] && cp "$shot" "$VANTREL_DESKTOP_KEEP"
[ -n "$shown" ] || "$probe" check "$shot" "$@" || fail "the screenshot does not show what it should"
echo "desktop run: window, screenshot and close all fine"
