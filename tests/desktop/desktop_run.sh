#!/usr/bin/env bash
# Runs the real program on a virtual X server, without a window manager but in
# the wm run, the way a player starts it. One of these runs:
#
#   desktop_run.sh menu <vantrel> <desktop_probe> <data folder> [check arguments...]
#     A fresh start on a screen larger than the logical one (full screen is
#     the default): the screen must show the whole menu scaled to it, before
#     and after Alt+Enter went to the window and back; PrintScreen must save
#     a screenshot; closing the window must end the program with status 0.
#     The check arguments (x y w h rrggbb tolerance share, see desktop_probe)
#     are in logical pixels: the game's screenshot is judged by them as they
#     are, the screen by them placed where the scaled picture puts them.
#   desktop_run.sh exits <vantrel> <desktop_probe> <data folder> [<sanitized vantrel>]
#     Each normal way out of the menu (window close, SIGTERM) must end the
#     program with status 0 and without a sanitizer report, and leave the
#     keyboard's focus where it found it (PointerRoot): never at None, where
#     no window gets a key, not even when the run began with the focus at
#     None (as a window shown on a bare server, or a killed game, leaves it).
#     The sanitized program is used when it exists, else the first one.
#   desktop_run.sh display-loss <vantrel> <desktop_probe> <data folder>
#     The X server goes away under the menu: the program must end within a
#     few seconds with status 1 and the reason in its log, its settings and
#     profile database intact.
#   desktop_run.sh window-loss <vantrel> <desktop_probe> <data folder> [<sanitized vantrel>]
#     Another client destroys the program's window, in the menu, in the menu
#     left in the background (which draws nothing and only waits for events)
#     and in a level: the program must end as a closed window does, with status 0,
#     no sanitizer report, the log's last line written, the settings saved
#     (the first run is over) and the profile database intact. Nothing may ask
#     the server about what is gone: no X error after the window's loss, and
#     none before it naming a resource the program never made (an id made of
#     stale memory). Run with the program and, when it exists, the sanitized
#     one (whose memory differs, so stale ids show in the first).
#   desktop_run.sh boxes <vantrel> <desktop_probe> <data folder>
#     Each failed start's box on a 1024x768 screen with X core fonts only (a
#     damaged profile database; a description check naming a long path): the
#     box must lie within the screen; with no window manager it must have the
#     keyboard's focus, so Return and Escape typed on the keyboard, the
#     pointer away from it, close it (the program ends with status 1), and
#     the focus must not be left at None after it; so must Return after a
#     window manager (openbox) came while it showed and went; a terminal
#     (xterm) that held the focus when the start began must have it back
#     after the box closed; SIGTERM and SIGINT while it shows must
#     end the program with status 1 and take the box along; after a SIGKILL
#     of the program the box's processes must end within a few seconds, and
#     the next start must not be refused as a second copy. The box's own
#     process killed or sent SIGTERM must take its helper along (nothing of
#     its group left) and end the program with status 1, the signal told,
#     as must the box closed with Return, quietly, when the program was
#     started with SIGCHLD ignored; a box started by hand from a script
#     must end on SIGTERM, and on SIGINT to the script's group (a terminal's
#     Ctrl+C), dying of that signal, its helper with it and the script
#     alive. Under openbox, and under bspwm (which draws no frames), the
#     box carries the program's class (bspwm holds it so) and, once shown,
#     is out of sight for at most 300 ms while the manager takes it anew;
#     destroyed by another client under openbox it ends the program with
#     status 1 and the true reason, nothing false. The display lost under
#     the box ends the program with status 1, told as such.
#     VANTREL_DESKTOP_KEEP=<prefix> keeps a screenshot of each box.
#   desktop_run.sh wm <vantrel> <desktop_probe> <data folder> [check arguments...]
#     Under a real window manager (openbox) on a 1024x768 screen, with a
#     terminal open: after a fresh full-screen start, Alt+Tab must bring the
#     terminal above the game; when the window manager itself makes the
#     windowed game full screen, the picture must fill the screen down to its
#     lower right corner (the check arguments as in the menu run); when it
#     takes it out again, the 800x600 window must come back; a close through
#     the window manager must end the program with status 0.
#     VANTREL_DESKTOP_KEEP=<prefix> keeps a screenshot of each case.
#   desktop_run.sh tiling <vantrel> <desktop_probe> <data folder> [check arguments...]
#     Under a tiling window manager (i3) on a 1024x768 screen, beside a
#     terminal: the windowed game tiled, made full screen by the manager,
#     taken out and floated again must show the whole picture unscaled in its
#     800x600 window (the check arguments as in the menu run, placed in the
#     window, and the game's arrow drawn at the pointer), though SDL never
#     hears of the last size change: it kept the floating size as its own
#     while the window was tiled.
#     VANTREL_DESKTOP_KEEP=<prefix> keeps a screenshot of each step.
#   desktop_run.sh beside <vantrel> <desktop_probe> <data folder> [check arguments...]
#     Under i3 on a 1024x768 screen, the windowed game tiled alone: a terminal
#     opened beside it takes half the screen and the focus, and the game's
#     tile, though its program now draws no frames, must show the whole
#     picture fitted into it (the check arguments as in the menu run, placed
#     where the letterboxed picture lies), black above and below.
#     VANTREL_DESKTOP_KEEP=<prefix> keeps a screenshot.
#   desktop_run.sh awesome <vantrel> <desktop_probe> <data folder> [check arguments...]
#     Under awesome with its shipped configuration on a 1024x768 screen: a
#     fresh full-screen start, Alt+Enter from the window and awesome's own
#     full-screen key (Mod4+f) must each give full screen over the whole
#     screen and keep it (still so a few seconds later, the game never back
#     in the window), with the whole picture (the check arguments as in the
#     menu run); a close must end the program with status 0.
#     VANTREL_DESKTOP_KEEP=<prefix> keeps a screenshot of each case.
#   desktop_run.sh hang-up <vantrel> <desktop_probe> <data folder>
#     Started as a player starts it, by a command typed into the shell of a
#     terminal (xterm), with a pilot, in a level: closing the terminal (which
#     sends SIGHUP) must end the program with status 0, the level stored as
#     the pilot's suspended game and the log whole.
#
# A probe that cannot reach the display is told as the check's own trouble,
# with the X server's state and log, never as a fault of the program.
# repeat_on_two_processors.sh beside this script runs these again and again
# on two busy processors.
set -uo pipefail
mode=$1
program=$(realpath "$2") probe_program=$(realpath "$3") data=$(realpath "$4")
shift 4
title="Vantrel 3"
# The screen: larger than 800x600 and of another shape, so the picture is
# scaled and letterboxed (1280x960 at the top 32 rows down).
screen_w=1280 screen_h=1024
# Time for the logo to play out before the menu is photographed.
settle=${VANTREL_DESKTOP_SETTLE:-6}

work=$(mktemp -d)
server_pid= game_pid= log= wm_pids=()
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  local pid
  for pid in "${wm_pids[@]}"; do { kill -KILL "$pid" && wait "$pid"; } 2>/dev/null; done
  [ -n "$server_pid" ] && kill -KILL "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  # After the check lost its way to the display, what follows is its own
  # trouble too, told already with the server's state.
  [ -e "$work/unreachable" ] && { echo "desktop run: the check stopped there, at: $*" >&2; exit 1; }
  echo "desktop run: $*" >&2
  [ -n "$log" ] && [ -f "$log" ] &&
    { echo "--- the program's log:" >&2; sed -e 's/<[^>]*>//g' -e 's/&nbsp;/ /g' "$log" | tail -n 30 >&2; }
  exit 1
}

# What the X server is doing: alive or not, the sockets it holds (its
# listening ones and one a client) and the end of its log, which tells each
# client's coming and going.
server_state() {
  if [ -z "$server_pid" ]; then
    echo "--- no X server of this run is up"
  elif [ -r "/proc/$server_pid/status" ]; then
    echo "--- the X server (pid $server_pid, $DISPLAY): $(awk '/^State:/ { $1 = ""; print }' "/proc/$server_pid/status")," \
      "waiting in $(cat "/proc/$server_pid/wchan" 2>/dev/null)," \
      "$(find "/proc/$server_pid/fd" -lname 'socket:*' 2>/dev/null | wc -l) sockets held, its listening ones among them"
  else
    echo "--- the X server (pid $server_pid) is gone"
  fi
  [ -f "$work/xvfb.log" ] && { echo "--- the X server's log:"; tail -n 40 "$work/xvfb.log"; }
}

# The probe cannot open the display: the check's own trouble, never a fault of
# the program, told with the server's state. It ends the run, or the subshell
# the probe ran in, whose caller's fail() then keeps to this story.
display_unreachable() { # <probe command>
  if [ ! -e "$work/unreachable" ]; then
    : >"$work/unreachable"
    {
      echo "desktop run: the check could not reach the display $DISPLAY (desktop_probe $1); this is the check's" \
        "own trouble, not a fault of the program"
      server_state
    } >&2
  fi
  exit 1
}

probe() { # <desktop_probe arguments...>
  "$probe_program" "$@"
  local said=$?
  [ "$said" -eq 3 ] && display_unreachable "$1"
  return "$said"
}

start_server() {
  # The server picks a free display and tells it on descriptor 3. It never
  # resets: a reset, when its last client leaves, drops a client that is still
  # connecting (a probe started as the program or its box ends), and a
  # player's session never resets the server under the program either. Its
  # log tells each client's coming and going.
  rm -f "$work/display"
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp -noreset -audit 2 >"$work/xvfb.log" 2>&1 &
  server_pid=$!
  exec 3>&-
  # Its start (the keymap compiled by a program of its own) takes a few
  # seconds on a loaded machine, well over ten on two busy processors.
  local deadline=$((SECONDS + 60))
  until [ -s "$work/display" ] || [ "$SECONDS" -ge "$deadline" ]; do
    sleep 0.1
  done
  if [ ! -s "$work/display" ]; then
    {
      echo "desktop run: the check's X server did not start within 60 s; this is the check's own trouble, not a" \
        "fault of the program"
      DISPLAY="(none yet)" server_state
    } >&2
    exit 1
  fi
  export DISPLAY=":$(head -n 1 "$work/display")"
}

# A player of our own: fresh home, no settings, no sound card.
fresh_player() {
  export HOME="$work/home$1" XDG_DATA_HOME="$work/home$1/share"
  mkdir -p "$XDG_DATA_HOME"
  unset SDL_VIDEODRIVER WAYLAND_DISPLAY
  export SDL_AUDIODRIVER=dummy
  saves="$XDG_DATA_HOME/Kestrune/Vantrel 3"
  log="$saves/log.html"
}

# Waits on the program in its own time. On two busy processors the kernel has
# been seen to keep a program started in a session of its own (from a
# terminal's shell, so in a scheduling group of its own) ready to run and yet
# off the processors for a minute: 0.9 s on a processor and 60.8 s waiting
# for one, its start then done in a second; and a sanitized program beside a
# whole test run got so small a share that its start took a minute. That time
# is the machine's, not the program's. The watched processes, their children
# and grandchildren (the program's box and its helper) are looked at every
# 0.2 s: a step counts less the longest time one of their main threads waited
# for a processor in it (the kernel's schedstat), and not at all when one of
# them was ready to run at both ends and never ran between (a wait the kernel
# adds up only when the thread runs again). A program that is stuck (asleep)
# or spins still uses up the limit; the wall clock gives up at three times the
# limit all the same.
#
# Runs <command> (in the background, again each time it fails) until it
# succeeds: 0; the first watched process ends first: 2; the limit is spent: 1.
patiently() { # <watched pids> <seconds> <command...>
  local watched limit_ms=$(($2 * 1000)) wall_end=$((SECONDS + 3 * $2)) own_ms=0 held_ms=0
  local -A seen=() waited=()
  local family children grandchildren pid line run delay last now task held longest step result
  read -ra watched <<<"$1"
  shift 2
  last=${EPOCHREALTIME/./}
  while :; do
    # Quiet: each try's "not yet" would fill the run's output.
    "$@" 2>"$work/patient.err" &
    task=$!
    while :; do
      sleep 0.2
      now=${EPOCHREALTIME/./}
      children=$(IFS=,; pgrep -d, -P "${watched[*]}")
      grandchildren=${children:+$(pgrep -d, -P "$children")}
      family="${watched[*]} ${children//,/ } ${grandchildren//,/ }"
      held='' longest=0
      for pid in $family; do
        # The state after the name in parentheses; nanoseconds run and waited.
        { read -r line <"/proc/$pid/stat" && read -r run delay _ <"/proc/$pid/schedstat"; } 2>/dev/null || continue
        line=${line##*) }
        line="${line%% *} $run"
        [ "${line%% *}" = R ] && [ "${seen[$pid]:-}" = "$line" ] && held=1
        [ -n "${waited[$pid]:-}" ] && [ $((delay - waited[$pid])) -gt "$longest" ] && longest=$((delay - waited[$pid]))
        seen[$pid]=$line waited[$pid]=$delay
      done
      step=$(((now - last) / 1000))
      if [ -n "$held" ]; then
        held_ms=$((held_ms + step))
      elif [ $((longest / 1000000)) -ge "$step" ]; then
        held_ms=$((held_ms + step))
      else
        held_ms=$((held_ms + longest / 1000000))
        own_ms=$((own_ms + step - longest / 1000000))
      fi
      last=$now
      running "$task" || break
    done
    if wait "$task"; then
      result=0
    elif [ -e "$work/unreachable" ]; then
      result=1
    elif ! running "${watched[0]}"; then
      # What ends with the process may have come just before its end.
      "$@" 2>"$work/patient.err"
      result=$(($? == 0 ? 0 : 2))
    elif [ "$own_ms" -ge "$limit_ms" ] || [ "$SECONDS" -ge "$wall_end" ]; then
      result=1
    else
      continue
    fi
    break
  done
  # The story of a display the check lost, told by the try that lost it.
  [ "$result" -eq 0 ] || [ ! -e "$work/unreachable" ] || cat "$work/patient.err" >&2
  # Told, so a run that passed after such a stretch says so in its output.
  [ "$held_ms" -lt 1000 ] ||
    echo "desktop run: held off the processors for $((held_ms / 1000)).$((held_ms % 1000 / 100)) s while ready to run" \
      "(not counted), in a wait of $((own_ms / 1000)) s of its own on: $*" >&2
  return "$result"
}

# The program's window, up to <seconds> of the program's own time.
wait_window() { # <seconds>
  patiently "$game_pid" "$1" probe wait "$title" 3
  case $? in
    0) return 0 ;;
    2) fail "the program ended before its window: $(head -c 3000 "$work/err.log")" ;;
  esac
  stalled "$game_pid" >&2
  fail "no window within $1 s of the program's own time: $(head -c 3000 "$work/err.log")"
}

start_game() { # <program>
  (cd "$data" && exec "$1") >"$work/out.log" 2>"$work/err.log" &
  game_pid=$!
  wait_window 60
}

# Waits up to <tenths> tenths of a second of the program's own time for it to
# end; its status is then in $status.
wait_end() { # <tenths>
  status=
  patiently "$game_pid" $((($1 + 9) / 10)) false
  [ $? -eq 2 ] || return 1
  wait "$game_pid"
  status=$?
  game_pid=
  return 0
}

# The logical check arguments moved to where the picture lies on the screen.
on_screen() {
  awk -v sw="$screen_w" -v sh="$screen_h" 'BEGIN {
    s = sw / 800; if (sh / 600 < s) s = sh / 600
    ox = int((sw - 800 * s) / 2); oy = int((sh - 600 * s) / 2)
  } { for (i = 1; i <= NF; i += 7)
        printf "%d %d %d %d %s %s %s ", ox + $i * s, oy + $(i + 1) * s, $(i + 2) * s, $(i + 3) * s, $(i + 4), $(i + 5), $(i + 6)
  }' <<<"$*"
}

# Photographs the screen until it shows the picture (the logo may still play).
screen_shows() { # <name> <check arguments...>
  local name=$1
  shift
  for _ in $(seq 8); do
    probe grab "$work/$name.png" || fail "cannot read the screen"
    # shellcheck disable=SC2046
    probe check "$work/$name.png" $(on_screen "$@") 2>"$work/check.log" && return 0
    sleep 3
  done
  [ -n "${VANTREL_DESKTOP_KEEP:-}" ] && cp "$work/$name.png" "$VANTREL_DESKTOP_KEEP.$name.png"
  fail "the screen ($name) does not show the whole picture: $(cat "$work/check.log")"
}

run_menu() {
  start_server
  fresh_player ""
  start_game "$program"
  sleep "$settle"
  kill -0 "$game_pid" 2>/dev/null || fail "the program ended on its own: $(cat "$work/err.log")"

  # The very first start is full screen: the picture fills the screen.
  screen_shows fullscreen "$@"

  # PrintScreen saves the logical picture itself.
  probe key "$title" Print || fail "cannot press PrintScreen"
  shot=
  for _ in $(seq 100); do
    shot=$(find "$saves" -maxdepth 1 -name '00000000.tga' 2>/dev/null | head -n 1)
    [ -n "$shot" ] && break
    sleep 0.1
  done
  [ -n "$shot" ] || fail "PrintScreen saved no screenshot in $saves"
  probe check "$shot" "$@" || fail "the screenshot does not show what it should"
  [ -n "${VANTREL_DESKTOP_KEEP:-}" ] && cp "$shot" "$VANTREL_DESKTOP_KEEP"

  # Alt+Enter to the window and back: full screen again fills the screen.
  probe key "$title" Alt_L+Return || fail "cannot press Alt+Enter"
  sleep 2
  kill -0 "$game_pid" 2>/dev/null || fail "Alt+Enter ended the program"
  probe key "$title" Alt_L+Return || fail "cannot press Alt+Enter"
  sleep 2
  screen_shows switched "$@"

  probe close "$title" || fail "cannot close the window"
  wait_end 200 || fail "the program did not quit on a window close"
  [ "$status" -eq 0 ] || fail "the program quit with status $status: $(cat "$work/err.log")"
  echo "desktop run: full screen, screenshot, Alt+Enter and close all fine"
}

# The sanitized program when it was built, else the one under test.
sanitized_or_program() { # [<sanitized vantrel>]
  if [ $# -ge 1 ] && [ -x "$1" ]; then
    realpath "$1"
  else
    echo "desktop run: no sanitized program; checked with $program" >&2
    echo "$program"
  fi
}

# Waits until the log has the line (a sanitized program takes its time).
wait_log() { # <text> <what>
  patiently "$game_pid" 120 grep -q "$1" "$log"
  case $? in
    0) return 0 ;;
    2) fail "the program ended before $2: $(head -c 3000 "$work/err.log")" ;;
  esac
  stalled "$game_pid" >&2
  fail "no $2"
}

no_sanitizer_report() { # <what>
  if grep -q -E "ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:" "$work/err.log"; then
    sed -n '1,80p' "$work/err.log" >&2
    fail "a sanitizer report ($1)"
  fi
}

# Where the keyboard's focus is: "none", "pointer-root" or a window's id and
# title (desktop_probe focus).
focus() {
  probe focus || fail "cannot read the keyboard's focus"
}

# The server starts with the focus following the pointer; the program's
# windows, without a window manager, must not leave it at None, where no
# window of the session gets a key, and give back what they found: the
# pointer, or, for a focus found at None, the pointer too.
focus_given_back() { # <when>
  local now
  now=$(focus)
  [ "$now" = pointer-root ] || fail "the keyboard's focus is '$now' $1, not following the pointer"
}

run_exits() {
  local chosen
  chosen=$(sanitized_or_program "$@")
  start_server
  focus_given_back "on the fresh server (the check's own start)"
  local way
  for way in close term begun-at-none; do
    fresh_player "-$way"
    if [ "$way" = begun-at-none ]; then
      probe focus-on none || fail "cannot leave the focus at None"
      [ "$(focus)" = none ] || fail "the focus is not at None before the start: $(focus)"
    fi
    start_game "$chosen"
    # The menu is built (a sanitized program takes its time), then it is left.
    for _ in $(seq 600); do
      grep -q "Entering MENU loop" "$log" 2>/dev/null && break
      sleep 0.2
    done
    grep -q "Entering MENU loop" "$log" 2>/dev/null || fail "no menu ($way)"
    sleep 2
    kill -0 "$game_pid" 2>/dev/null || fail "the program ended on its own ($way): $(cat "$work/err.log")"
    case $way in
      close | begun-at-none) probe close "$title" || fail "cannot close the window" ;;
      term) kill -TERM "$game_pid" ;;
    esac
    wait_end 600 || fail "the program did not end ($way)"
    no_sanitizer_report "at the exit ($way)"
    [ "$status" -eq 0 ] || fail "the program ended with status $status ($way): $(head -c 3000 "$work/err.log")"
    focus_given_back "after the program's end ($way)"
  done
  echo "desktop run: window close and SIGTERM end the program cleanly, the keyboard's focus given back (following" \
    "the pointer also when the run began with it at None)"
}

run_display_loss() {
  start_server
  fresh_player ""
  start_game "$program"
  sleep "$settle"
  kill -0 "$game_pid" 2>/dev/null || fail "the program ended on its own: $(cat "$work/err.log")"
  [ -s "$saves/Config.xml" ] && [ -s "$saves/profile.db" ] || fail "no settings or database to keep"
  local before
  before=$(md5sum <"$saves/Config.xml")

  kill -KILL "$server_pid"
  wait "$server_pid" 2>/dev/null
  server_pid=
  # Within a second on a quiet machine; the margin is for a busy one.
  wait_end 30 || fail "the program did not end when its display went away"
  [ "$status" -eq 1 ] || fail "the program ended with status $status: $(cat "$work/err.log")"
  grep -q "the connection to the display was lost" "$log" || fail "the log does not say why the program ended"
  [ "$(md5sum <"$saves/Config.xml")" = "$before" ] || fail "the settings changed"
  if command -v sqlite3 >/dev/null; then
    [ "$(sqlite3 "$saves/profile.db" 'PRAGMA integrity_check;')" = ok ] || fail "the profile database is damaged"
  fi
  echo "desktop run: a lost display ends the program at once, settings and database intact"
}

# The X errors in the log: none after the window's loss, and none naming a
# resource outside the ids of the program's own connection (those that share
# the destroyed window's client bits).
no_foreign_x_errors() { # <window id> <mask of a client's ids> <what>
  local text after resource
  text=$(sed -e 's/<[^>]*>//g' -e 's/&nbsp;/ /g' "$log")
  after=$(awk '/the window was destroyed by another program/ { lost = 1; next } lost && /X protocol error/' <<<"$text")
  [ -z "$after" ] || fail "an X error after the window was lost ($3): $after"
  for resource in $(grep -o 'X protocol error.*, resource 0x[0-9a-fA-F]*' <<<"$text" | grep -o '0x[0-9a-fA-F]*$'); do
    (((resource & ~$2) == ($1 & ~$2))) ||
      fail "an X error names $resource, which the program never made (its window was $1) ($3): $(grep 'X protocol error' <<<"$text")"
  done
}

run_window_loss() {
  local programs=("$program") chosen where run=0 destroyed
  if [ $# -ge 1 ] && [ -x "$1" ] && [ "$(realpath "$1")" != "$program" ]; then
    programs+=("$(realpath "$1")")
  else
    echo "desktop run: no sanitized program; checked with $program" >&2
  fi
  start_server
  for chosen in "${programs[@]}"; do
    for where in menu background level; do
      run=$((run + 1))
      fresh_player "-$where-$run"
      mkdir -p "$saves"
      # Without the menu the program starts a new game at once; the level
      # waits for a key after its loading screen.
      [ "$where" = level ] && sed 's/run_menu="1"/run_menu="0"/' "$data/Config.xml" >"$saves/Config.xml"
      start_game "$chosen"
      if [ "$where" != level ]; then
        wait_log "Entering MENU loop" "the menu"
        [ "$where" = background ] && { probe blur "$title" || fail "cannot take the focus away"; }
      else
        wait_log "Finished level initialization" "the level"
        sleep 1
        probe key "$title" space || fail "cannot press a key"
        wait_log "Entering GAME loop" "the game loop"
      fi
      sleep 2
      kill -0 "$game_pid" 2>/dev/null || fail "the program ended on its own ($where): $(cat "$work/err.log")"
      [ -s "$saves/profile.db" ] || fail "no profile database ($where)"

      destroyed=$(probe destroy "$title") || fail "cannot destroy the window ($where)"
      wait_end 600 || fail "the program did not end when its window was destroyed ($where)"
      no_sanitizer_report "after the window was destroyed ($where)"
      [ "$status" -eq 0 ] || fail "the program ended with status $status ($where): $(head -c 3000 "$work/err.log")"
      grep -q "the window was destroyed by another program" "$log" || fail "the log does not say why ($where)"
      # shellcheck disable=SC2086
      no_foreign_x_errors $destroyed "$where, $(basename "$chosen")"
      # The last row is the program's last word; the footer follows it.
      grep '<tr>' "$log" | tail -n 1 | grep -q "Game Finished" && grep -q '</Html>' "$log" ||
        fail "the log lacks its last line ($where)"
      # Saved as after a close: the first run is over, the file whole.
      grep -q 'first_run="0"' "$saves/Config.xml" && grep -q '</Config>' "$saves/Config.xml" ||
        fail "the settings were not saved whole ($where): $(cat "$saves/Config.xml")"
      if command -v sqlite3 >/dev/null; then
        [ "$(sqlite3 "$saves/profile.db" 'PRAGMA integrity_check;')" = ok ] || fail "the profile database is damaged ($where)"
      fi
    done
  done
  echo "desktop run: a window destroyed from outside ends the program as a close does (menu, menu in the" \
    "background, level), and nothing asks the server about it afterwards"
}

# The processes whose parent is <pid>.
children_of() { # <pid>
  local stat line rest
  for stat in /proc/[0-9]*/stat; do
    { read -r line <"$stat"; } 2>/dev/null || continue
    # After the command's name in parentheses: the state, then the parent.
    rest=${line##*) }
    rest=${rest#* }
    [ "${rest%% *}" = "$1" ] && { line=${stat#/proc/}; echo "${line%/stat}"; }
  done
  return 0
}

# The processes of the box the program shows: its child and that child's
# own children (the video library shows the box from a copy of itself).
box_processes() { # <program's pid>
  local box
  for box in $(children_of "$1"); do
    echo "$box"
    children_of "$box"
  done
}

# Starts the program where its start fails and waits for the box; the box
# must lie within the screen.
start_failing() { # <content folder> <what>
  # shellcheck disable=SC2086
  # SIGINT at its default, as a terminal's shell leaves it: started from
  # here, it would come ignored, as to any background job, and stay so.
  (cd "$1" && exec env --default-signal=INT ${box_launcher:-} "$program") >"$work/out.log" 2>"$work/err.log" &
  game_pid=$!
  patiently "$game_pid" 30 probe wait Error 3
  case $? in
    0) ;;
    2)
      grep -q "Application has already run" "$work/err.log" && fail "the start was refused as a second copy ($2)"
      wait "$game_pid"
      fail "the program ended with status $? before its box showed ($2): $(cat "$work/err.log")"
      ;;
    *)
      stalled "$game_pid" >&2
      fail "no box ($2; SDL draws it with X core fonts: is xfonts-base installed?): $(cat "$work/err.log")"
      ;;
  esac
  local x y w h root_w root_h
  read -r root_w root_h < <(probe root) || fail "cannot read the screen's size"
  read -r x y w h < <(probe geometry Error) || fail "cannot find the box ($2)"
  ((x >= 0 && y >= 0 && x + w <= root_w && y + h <= root_h)) ||
    fail "the box (${w}x${h} at $x,$y) does not lie within the ${root_w}x${root_h} screen ($2)"
}

# Whether the box (titled Error) has the keyboard's focus.
box_has_focus() {
  [[ "$(probe focus)" == 0x*" Error" ]]
}

# Without a window manager the box has the keyboard's focus: Return and
# Escape typed on the keyboard (to wherever the focus is, the pointer moved
# off the box so that a focus following it would send them to the root)
# close it, and the focus is given back to the pointer after it.
box_takes_keys() { # <content folder> <what>
  local key
  command -v xdotool >/dev/null || fail "xdotool is needed (scripts/setup.sh installs it)"
  focus_given_back "on the fresh server (the check's own start)"
  for key in Return Escape; do
    start_failing "$1" "$2, $key on the keyboard"
    xdotool mousemove 0 0 || fail "cannot move the pointer"
    patiently "$game_pid" 10 box_has_focus || fail "the box has not the keyboard's focus ($2): $(focus)"
    xdotool key "$key" || fail "cannot type $key"
    wait_end 50 || fail "$key typed on the keyboard did not close the box ($2)"
    [ "$status" -eq 1 ] || fail "the program ended with status $status after its box closed with $key ($2)"
    probe gone Error 5 || fail "the box is still there after $key ($2)"
    grep -q -e "cannot be shown" -e "could not be shown" "$work/err.log" &&
      fail "a box closed with $key is told as a failure ($2): $(cat "$work/err.log")"
    focus_given_back "after the box closed with $key ($2)"
  done
  box_keys_after_a_manager "$@"
  box_gives_the_terminal_its_focus "$@"
}

# A window manager (openbox) started while the box shows takes it, and ends:
# with no manager left, the box must have the keyboard's focus again, so
# Return typed on the keyboard, the pointer away from it, closes it.
box_keys_after_a_manager() { # <content folder> <what>
  local manager
  command -v openbox >/dev/null && command -v wmctrl >/dev/null ||
    fail "openbox and wmctrl are needed (scripts/setup.sh installs them)"
  start_failing "$1" "$2, a window manager came and went"
  patiently "$game_pid" 10 box_has_focus || fail "the box has not the keyboard's focus ($2): $(focus)"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  manager=$!
  wm_pids+=("$manager")
  patiently "$game_pid" 30 box_managed ||
    fail "openbox did not take the box ($2): $(cat "$work/openbox.log"); $(wmctrl -l 2>&1)"
  # Its taking anew, made to read the box's class, done.
  sleep 1
  kill -TERM "$manager"
  wait "$manager" 2>/dev/null
  xdotool mousemove 0 0 || fail "cannot move the pointer"
  patiently "$game_pid" 10 box_has_focus ||
    fail "the box has not the keyboard's focus after a window manager came and went ($2): $(focus)"
  xdotool key Return || fail "cannot type Return"
  wait_end 50 || fail "Return typed on the keyboard did not close the box after a window manager went ($2)"
  [ "$status" -eq 1 ] || fail "the program ended with status $status after its box closed ($2, a manager went)"
  probe gone Error 5 || fail "the box is still there after Return ($2, a manager went)"
  focus_given_back "after the box closed with Return ($2, a manager went)"
}

# Whether a window manager holds the box (it lists it as a client of its own).
box_managed() {
  wmctrl -l 2>/dev/null | grep -q " Error$"
}

# A terminal (xterm) holds the keyboard's focus when the failed start begins:
# the game's window and then the box take it, and it is the terminal's again
# once Return closed the box, so that what is typed next goes to it.
box_gives_the_terminal_its_focus() { # <content folder> <what>
  local terminal="Vantrel terminal" xterm_pid now
  command -v xterm >/dev/null || fail "xterm is needed (scripts/setup.sh installs it)"
  xterm -title "$terminal" -geometry 80x24+500+400 >/dev/null 2>&1 &
  xterm_pid=$!
  wm_pids+=("$xterm_pid")
  probe wait "$terminal" 20 || fail "no terminal"
  probe focus-on "$terminal" || fail "cannot give the terminal the focus"
  start_failing "$1" "$2, started from a terminal"
  xdotool mousemove 0 0 || fail "cannot move the pointer"
  patiently "$game_pid" 10 box_has_focus || fail "the box has not the keyboard's focus ($2, a terminal's): $(focus)"
  xdotool key Return || fail "cannot type Return"
  wait_end 50 || fail "Return typed on the keyboard did not close the box ($2, a terminal's focus)"
  [ "$status" -eq 1 ] || fail "the program ended with status $status after its box closed ($2, a terminal's focus)"
  probe gone Error 5 || fail "the box is still there after Return ($2, a terminal's focus)"
  now=$(focus)
  [[ "$now" == 0x*" $terminal" ]] || fail "the keyboard's focus is '$now' after the box closed, not the terminal's as found ($2)"
  kill "$xterm_pid"
  wait "$xterm_pid" 2>/dev/null
}

# Each way out while the box shows, in the order that lets the SIGKILL's
# aftermath be seen by the next start.
box_ways_out() { # <content folder> <what> <text on standard error>
  local way boxes pid
  for way in KILL TERM INT; do
    start_failing "$1" "$2, $way"
    grep -q -- "$3" "$work/err.log" || fail "standard error lacks the message ($2): $(cat "$work/err.log")"
    if [ -n "${VANTREL_DESKTOP_KEEP:-}" ] && [ "$way" = KILL ]; then
      probe grab "$VANTREL_DESKTOP_KEEP.$2.png" || fail "cannot read the screen"
    fi
    boxes=$(box_processes "$game_pid")
    [ -n "$boxes" ] || fail "the box has no process of its own ($2)"
    kill "-$way" "$game_pid"
    wait_end 50 || fail "the program did not end on SIG$way ($2)"
    if [ "$way" = KILL ]; then
      # Nothing is left to hold the lock or the screen.
      # shellcheck disable=SC2086
      processes_end $boxes || fail "the box's process outlived the program's SIGKILL ($2): $lingering"
    else
      [ "$status" -eq 1 ] || fail "SIG$way ended the program with status $status ($2)"
    fi
    probe gone Error 5 || fail "the box is still there after SIG$way ($2)"
  done
}

# The processes of a process group.
group_members() { # <group id>
  local stat line rest
  for stat in /proc/[0-9]*/stat; do
    { read -r line <"$stat"; } 2>/dev/null || continue
    # After the command's name: the state, the parent, then the group.
    rest=${line##*) }
    read -r _ _ rest <<<"$rest"
    [ "${rest%% *}" = "$1" ] && { line=${stat#/proc/}; echo "${line%/stat}"; }
  done
  return 0
}

# Whether the process is there and not a zombie.
running() { # <pid>
  local line
  { read -r line <"/proc/$1/stat"; } 2>/dev/null || return 1
  line=${line##*) }
  [ "${line%% *}" != Z ]
}

# How long a process ended by a signal may take to be gone: a sanitized
# box's end (its memory given back) takes up to a second or so on two busy
# processors, more on a loaded machine; one that does not follow its
# program never ends.
end_limit=20

# What a process that did not end is doing, added to $lingering, before it
# is killed.
linger() { # <pid>
  lingering+="process $1 ($(cat "/proc/$1/comm" 2>/dev/null)) still there after $end_limit s:"
  lingering+=" $(grep '^State:' "/proc/$1/status" 2>/dev/null), waiting in $(cat "/proc/$1/wchan" 2>/dev/null); "
  kill -KILL "$1" 2>/dev/null
}

# A program that keeps the check waiting: each thread's state and kernel wait,
# then its time on a processor and waiting for one (the kernel's schedstat, in
# the program's life and over the last 2 s), its scheduling group, and its
# threads' stacks where gdb is installed.
stalled() { # <pid>
  local task first=() second=() i=0 tasks run_now wait_now run_then wait_then
  echo "--- the program (pid $1), a line a thread: name, state, where it waits"
  tasks=(/proc/"$1"/task/*)
  for task in "${tasks[@]}"; do
    echo "  $(cat "$task/comm" 2>/dev/null), $(awk '/^State:/ { $1 = ""; print }' "$task/status" 2>/dev/null)," \
      "$(cat "$task/wchan" 2>/dev/null)"
    first+=("$(cat "$task/schedstat" 2>/dev/null)")
  done
  sleep 2
  for task in "${tasks[@]}"; do second+=("$(cat "$task/schedstat" 2>/dev/null)"); done
  echo "--- seconds on a processor / waiting for one: in the thread's life; in the last 2 s"
  for task in "${tasks[@]}"; do
    read -r run_now wait_now _ <<<"${second[i]:-0 0}"
    read -r run_then wait_then _ <<<"${first[i]:-0 0}"
    awk -v n="$(cat "$task/comm" 2>/dev/null)" -v r="$run_now" -v w="$wait_now" -v r0="$run_then" -v w0="$wait_then" \
      'BEGIN { printf "  %s: %.2f / %.2f; %.2f / %.2f\n", n, r / 1e9, w / 1e9, (r - r0) / 1e9, (w - w0) / 1e9 }'
    i=$((i + 1))
  done
  echo "--- alive for $(ps -o etimes= -p "$1" | tr -d ' ') s; scheduling group: $(cat "/proc/$1/autogroup" 2>/dev/null)," \
    "the check's: $(cat /proc/self/autogroup 2>/dev/null); processors allowed: $(taskset -pc "$1" 2>/dev/null | sed 's/.*: //')"
  if command -v gdb >/dev/null; then
    echo "--- its threads' stacks"
    timeout 60 gdb -p "$1" -batch -nx -ex "set pagination off" -ex "thread apply all bt 25" 2>&1 |
      grep -E '^(Thread|#)' | cut -c1-200
  fi
  server_state
}

# Waits until nothing of the group is left but zombies.
group_ends() { # <group id>
  local pid alive deadline=$((SECONDS + end_limit))
  lingering=
  while :; do
    alive=
    for pid in $(group_members "$1"); do
      running "$pid" && alive="$alive $pid"
    done
    [ -z "$alive" ] && return 0
    [ "$SECONDS" -lt "$deadline" ] || break
    sleep 0.1
  done
  for pid in $alive; do linger "$pid"; done
  return 1
}

# The box's own process ends, killed, sent SIGTERM or closed with Return,
# with the program started as it is or with SIGCHLD ignored (as a launcher
# may leave it): the program learns the true end (the signal that came) and
# nothing of the box's group stays behind.
box_process_ends() { # <content folder> <what>
  local way launcher box said
  for launcher in "" "$probe_program ignoring-sigchld"; do
    for way in KILL TERM Return; do
      [ -z "$launcher" ] && [ "$way" = Return ] && continue
      [ -n "$launcher" ] && [ "$way" = TERM ] && continue
      box_launcher=$launcher
      start_failing "$1" "$2, the box's process, $way${launcher:+, SIGCHLD ignored}"
      box_launcher=
      box=$(children_of "$game_pid")
      [ -n "$box" ] || fail "the box has no process of its own ($2)"
      case $way in
        KILL | TERM) kill "-$way" "$box" ;;
        Return) probe key Error Return || fail "cannot press Return in the box" ;;
      esac
      group_ends "$box" ||
        fail "the box's group outlived its process ($2, $way${launcher:+, SIGCHLD ignored}): $lingering"
      wait_end 50 || fail "the program did not end with its box ($2, $way)"
      [ "$status" -eq 1 ] || fail "the program ended with status $status after its box ($2, $way)"
      probe gone Error 5 || fail "the box is still there after its process ended ($2, $way)"
      said=$(cat "$work/err.log")
      if [ "$way" != Return ]; then
        grep -q "its process was ended by signal $(kill -l "$way")" <<<"$said" ||
          fail "the program does not tell how its box ended ($2, $way${launcher:+, SIGCHLD ignored}): $said"
      elif grep -q -e "cannot be shown" -e "could not be shown" <<<"$said"; then
        fail "a box closed with Return is told as a failure ($2${launcher:+, SIGCHLD ignored}): $said"
      fi
    done
  done
}

# Waits until each of the processes is gone or a zombie; tells one that is
# not in $lingering.
processes_end() { # <pid>...
  local pid deadline=$((SECONDS + end_limit))
  lingering=
  for pid in "$@"; do
    while running "$pid"; do
      [ "$SECONDS" -lt "$deadline" ] || { linger "$pid"; return 1; }
      sleep 0.1
    done
  done
  return 0
}

# The box started by hand from a script, in the script's process group as a
# terminal's foreground job: SIGTERM to the box, and SIGINT to the whole
# group as a terminal's Ctrl+C sends it, each end the box and its helper,
# the box dying of that signal as the script sees it (128 and the signal's
# number), and never the script, which goes on after an interrupt as one
# that traps it does.
box_started_by_hand() {
  local way script box helpers said
  printf 'Error\0The box started by hand.' >"$work/message"
  for way in TERM INT; do
    rm -f "$work/box.status"
    # Started from here, SIGINT would come ignored, as to any background job.
    setsid env --default-signal=INT bash -c 'trap : INT; "$1" --error-box <"$2"; echo $? >"$3"; exec sleep 60' \
      script "$program" "$work/message" "$work/box.status" >/dev/null 2>"$work/err.log" &
    script=$!
    patiently "$script" 30 probe wait Error 3 ||
      { kill -KILL "$script"; fail "no box started by hand ($way): $(cat "$work/err.log")"; }
    box=$(children_of "$script")
    helpers=$(children_of "$box")
    [ -n "$box" ] && [ -n "$helpers" ] || { kill -KILL "$script"; fail "the box started by hand has no helper ($way)"; }
    case $way in
      TERM) kill -TERM "$box" ;;
      INT) kill -INT -- "-$script" ;;
    esac
    probe gone Error 5 || { kill -KILL "$script"; fail "the box started by hand outlived SIG$way"; }
    # shellcheck disable=SC2086
    processes_end $box $helpers ||
      { kill -KILL "$script"; fail "the hand-started box's helper outlived it (SIG$way): $lingering"; }
    for _ in $(seq 50); do
      [ -s "$work/box.status" ] && break
      sleep 0.1
    done
    said=$(cat "$work/box.status" 2>/dev/null)
    kill -0 "$script" 2>/dev/null || fail "the box's SIG$way ended the script that started it"
    kill -KILL "$script"
    wait "$script" 2>/dev/null
    [ "$said" = $((128 + $(kill -l "$way"))) ] ||
      fail "the box started by hand ended with status '$said' on SIG$way, not as that signal ends a program"
  done
}

# The display goes away while the box shows: the program ends with status 1
# and tells the display's loss, never a box that could not be shown; the
# box's two connections (its own and its helper's) learn of it in either
# order, so it is tried a few times.
box_display_lost() { # <content folder> <what>
  local run said
  for run in 1 2 3 4; do
    [ -n "$server_pid" ] && { kill -KILL "$server_pid"; wait "$server_pid" 2>/dev/null; server_pid=; }
    start_server
    start_failing "$1" "$2, display lost, run $run"
    sleep 0.3
    kill -KILL "$server_pid"
    wait "$server_pid" 2>/dev/null
    server_pid=
    wait_end 50 || fail "the program did not end when the display went away under its box ($2, run $run)"
    [ "$status" -eq 1 ] || fail "the program ended with status $status when the display went away under its box"
    said=$(cat "$work/err.log")
    grep -q "(the message's box lost its connection to the display" <<<"$said" ||
      fail "the display's loss under the box is not told as such ($2, run $run): $said"
    grep -q "the message's box lost its connection to the display" "$log" ||
      fail "the log does not tell the display's loss under the box ($2, run $run)"
  done
}

# The longest a failed start's box may be out of sight, once shown, while a
# window manager takes it anew: a blink.
box_blink_ms=300

# Starts the program where its start fails, under a window manager, and
# follows its box from before it shows until the manager has taken it anew
# (desktop_probe box-sight): out of sight no longer than a blink, and
# carrying the program's class. The box's window is then $box_window.
start_failing_in_sight() { # <content folder> <what>
  local follower said hidden
  probe box-sight Error 60 >"$work/sight" 2>"$work/sight.err" &
  follower=$!
  start_failing "$1" "$2"
  wait "$follower" || fail "the box was not followed ($2): $(cat "$work/sight" "$work/sight.err")"
  said=$(cat "$work/sight")
  hidden=$(sed -n 's/^hidden-ms=\([0-9]*\) .*/\1/p' <<<"$said")
  [ -n "$hidden" ] || fail "the box was not followed ($2): $said $(cat "$work/sight.err")"
  [ "$hidden" -le "$box_blink_ms" ] ||
    fail "the box was out of sight for $hidden ms once shown, longer than a blink ($2): $said"
  grep -q " shown=yes class=$(basename "$program").$(basename "$program") " <<<"$said" ||
    fail "the box is not shown again with the program's class ($2): $said"
  box_window=$(sed -n 's/.* id=\(0x[0-9a-f]*\)$/\1/p' <<<"$said")
}

# Under a window manager another client destroys the box's window: the
# program ends with status 1 and the true reason, nothing false on standard
# error; the box carried the program's class, and was out of sight for no
# more than a blink while openbox took it anew.
box_closed_from_outside() { # <content folder> <what>
  local manager box dress said
  command -v openbox >/dev/null || fail "openbox is not installed (scripts/setup.sh installs it)"
  openbox >"$work/openbox.log" 2>&1 &
  manager=$!
  for _ in $(seq 50); do
    wmctrl -m >/dev/null 2>&1 && break
    sleep 0.1
  done
  wmctrl -m >/dev/null 2>&1 || { kill "$manager"; fail "openbox did not start: $(cat "$work/openbox.log")"; }
  start_failing_in_sight "$1" "$2, under openbox"
  box=$(children_of "$game_pid")
  # The box dresses its window once it is mapped, from a thread of its own,
  # which a loaded machine lets run late: its class is waited for.
  local class deadline=$((SECONDS + end_limit))
  class="^class=$(basename "$program").$(basename "$program") "
  until dress=$(probe box-dress Error) && grep -q "$class" <<<"$dress" || [ "$SECONDS" -ge "$deadline" ]; do
    sleep 0.2
  done
  sleep 0.5
  [ -n "${VANTREL_DESKTOP_KEEP:-}" ] && probe grab "$VANTREL_DESKTOP_KEEP.openbox.png"
  probe destroy Error >/dev/null || fail "cannot destroy the box"
  wait_end 50 || fail "the program did not end when its box was destroyed"
  kill "$manager"
  wait "$manager" 2>/dev/null
  [ "$status" -eq 1 ] || fail "the program ended with status $status when its box was destroyed"
  said=$(cat "$work/err.log")
  grep -q -e "cannot be shown" -e "could not be shown" -e zenity -e "X Error" <<<"$said" &&
    fail "a box destroyed from outside is told falsely: $said"
  grep -q "(the message's box was closed by another program)" <<<"$said" ||
    fail "standard error does not say the box was closed by another program: $said"
  grep -q "the message's box was closed by another program" "$log" || fail "the log does not say how the box ended"
  group_ends "$box" || fail "the box's group outlived the program: $lingering"
  grep -q "$class" <<<"$dress" || fail "the box does not carry the program's class within $end_limit s: $dress"
}

# Under bspwm, a window manager that draws no frames and tells a window it
# holds by WM_STATE alone: the box is taken anew in sight, bspwm holds it
# with the program's class, and SIGTERM ends the program with status 1 and
# takes the box along. A configuration of its own: one desktop, the
# manager's socket in the run's folder.
box_under_bspwm() { # <content folder> <what>
  local manager
  command -v bspwm >/dev/null && command -v bspc >/dev/null ||
    fail "bspwm is not installed (scripts/setup.sh installs it)"
  printf '#!/bin/sh\nbspc monitor -d box\n' >"$work/bspwmrc"
  chmod +x "$work/bspwmrc"
  export BSPWM_SOCKET="$work/bspwm.socket"
  bspwm -c "$work/bspwmrc" >"$work/bspwm.log" 2>&1 &
  manager=$!
  wm_pids+=("$manager")
  for _ in $(seq 50); do
    [ "$(bspc query -D --names 2>/dev/null)" = box ] && break
    sleep 0.1
  done
  [ "$(bspc query -D --names 2>/dev/null)" = box ] || fail "bspwm did not start: $(cat "$work/bspwm.log")"
  start_failing_in_sight "$1" "$2, under bspwm"
  bspc query -T -n "$box_window" 2>&1 | grep -q "\"className\":\"$(basename "$program")\"" ||
    fail "bspwm does not hold the box with the program's class ($2): $(bspc query -T -n "$box_window" 2>&1)"
  kill -TERM "$game_pid"
  wait_end 50 || fail "the program did not end on SIGTERM ($2, under bspwm)"
  [ "$status" -eq 1 ] || fail "SIGTERM ended the program with status $status ($2, under bspwm)"
  probe gone Error 5 || fail "the box is still there after SIGTERM ($2, under bspwm)"
  kill "$manager"
  wait "$manager" 2>/dev/null
}

# A damaged profile database in a save folder under folders of CJK names,
# and of mixed Cyrillic, CJK and emoji names, on a 1024x768 and an 800x600
# screen: letters drawn about twice as wide as Latin ones must keep the box
# within the screen. VANTREL_DESKTOP_KEEP=<prefix> keeps a screenshot of each.
boxes_of_wide_letters() {
  local size what names
  local cjk="プレイヤーのホームフォルダとゲームの設定を保存する場所/日本語の名前がついたとても長いフォルダの名前です"
  cjk+="/中文名称的文件夹里面还有另一个很长的文件夹名称/한국어로된아주긴폴더이름입니다그리고또긴이름"
  local mixed="Папка_игрока_玩家的文件夹和游戏的设置都保存在这里还有很多其他的东西_🎮🎮"
  mixed+="/Сохранения_ゲームのセーブデータを保存するフォルダとその他の設定_💾💾"
  mixed+="/Документы_ドキュメントと設定の長い名前のフォルダがここにある_📁📁/Очень_длинное_имя_非常长的文件夹名字_🎮💾📁"
  for size in 1024x768 800x600; do
    [ -n "$server_pid" ] && { kill -KILL "$server_pid"; wait "$server_pid" 2>/dev/null; server_pid=; }
    screen_w=${size%x*} screen_h=${size#*x}
    start_server
    for what in cjk mixed; do
      [ "$what" = cjk ] && names=$cjk || names=$mixed
      fresh_player "-wide/$names"
      mkdir -p "$saves"
      head -c 8192 /dev/urandom >"$saves/profile.db"
      start_failing "$data" "damaged database under $what names, $size"
      grep -q "is not a database" "$work/err.log" || fail "standard error lacks the message ($what, $size)"
      if [ -n "${VANTREL_DESKTOP_KEEP:-}" ]; then
        probe grab "$VANTREL_DESKTOP_KEEP.$what-$size.png" || fail "cannot read the screen"
      fi
      kill -TERM "$game_pid"
      wait_end 50 || fail "the program did not end on SIGTERM ($what, $size)"
      probe gone Error 5 || fail "the box is still there after SIGTERM ($what, $size)"
    done
  done
}

run_boxes() {
  screen_w=1024 screen_h=768
  start_server
  # A damaged profile database, met when the start opens it.
  fresh_player "-database"
  mkdir -p "$saves"
  head -c 8192 /dev/urandom >"$saves/profile.db"
  box_takes_keys "$data" "damaged database"
  box_ways_out "$data" "damaged database" "is not a database"
  # A copy of the content deep in folders of long names, whose bonus
  # settings name a broken animation file far down in it.
  fresh_player "-check"
  local content deep
  content="$work/$(printf 'folder-of-the-players-games-%.0s' {1..4})/content"
  deep="Textures/$(printf 'a-folder-with-a-long-name-%.0s' {1..5})/$(printf 'and-another-one-%.0s' {1..5})"
  mkdir -p "$content"
  cp -R "$data/." "$content/"
  mkdir -p "$content/$deep"
  echo '<Animation><broken' >"$content/$deep/gun_plasma.xml"
  sed -i "s|Textures\\\\Bonuses\\\\gun_plasma.xml|$deep/gun_plasma.xml|" "$content/Settings/Bonuses.xml"
  grep -q "and-another-one" "$content/Settings/Bonuses.xml" || fail "the bonus settings were not rewritten"
  box_ways_out "$content" "description check" "gun_plasma.xml"
  fresh_player "-box-process"
  mkdir -p "$saves"
  head -c 8192 /dev/urandom >"$saves/profile.db"
  box_process_ends "$data" "damaged database"
  box_started_by_hand
  box_closed_from_outside "$data" "damaged database"
  box_under_bspwm "$data" "damaged database"
  box_display_lost "$data" "damaged database"
  boxes_of_wide_letters
  echo "desktop run: each failed start's box fits the screen, takes Return and Escape from the keyboard with no" \
    "window manager and gives the focus back, closes on SIGTERM and SIGINT, and ends with" \
    "the program; its own process's end takes its helper along and is told truly (SIGCHLD ignored or not);" \
    "started by hand it ends alone of its caller's SIGTERM or Ctrl+C, as that signal; under openbox and bspwm" \
    "it is dressed and out of sight for no more than a blink, destroyed under openbox it ends the program" \
    "quietly with the reason, and its display's loss is told as such"
}

# Keeps the screen as <name> when VANTREL_DESKTOP_KEEP asks for it.
keep_screen() { # <name>
  [ -n "${VANTREL_DESKTOP_KEEP:-}" ] && probe grab "$VANTREL_DESKTOP_KEEP.$1.png"
  return 0
}

# Photographs the screen as <name> until its lower right is lit: the game
# follows a window manager's full screen at the end of a frame, a little
# after the manager's answer.
lower_right_lit() { # <name>
  local right=$((screen_w / 8)) bottom=$((screen_h / 8))
  for _ in $(seq 40); do
    probe grab "$work/$1.png" || fail "cannot read the screen"
    probe lit "$work/$1.png" $((screen_w - right)) $((screen_h - bottom)) "$right" "$bottom" 50 \
      2>"$work/check.log" && return 0
    sleep 0.3
  done
  return 1
}

# Moves the pointer to (x, y): the game's own arrow (pale blue inside) must
# be drawn there. Keeps the screen as <name>.
arrow_at() { # <x> <y> <name>
  xdotool mousemove "$1" "$2" || fail "cannot move the pointer"
  local drawn=
  for _ in $(seq 10); do
    sleep 0.3
    probe grab "$work/pointer.png" || fail "cannot read the screen"
    probe check "$work/pointer.png" $(($1 + 3)) $(($2 + 8)) 6 8 c8d7eb 40 25 2>"$work/check.log" &&
      { drawn=1; break; }
  done
  keep_screen "$3"
  [ -n "$drawn" ] || fail "the arrow is not drawn at the pointer ($1,$2): $(cat "$work/check.log")"
}

# Waits until the window has the given size (the window manager answers a
# little later than it is asked).
wait_size() { # <title> <width> <height>
  local x y w h
  for _ in $(seq 50); do
    read -r x y w h < <(probe geometry "$1") && [ "$w" = "$2" ] && [ "$h" = "$3" ] && return 0
    sleep 0.1
  done
  return 1
}

run_wm() {
  command -v openbox >/dev/null && command -v wmctrl >/dev/null && command -v xdotool >/dev/null &&
    command -v xterm >/dev/null || fail "openbox, wmctrl, xdotool and xterm are needed (scripts/setup.sh installs them)"
  screen_w=1024 screen_h=768
  start_server
  fresh_player ""
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pids+=($!)
  for _ in $(seq 100); do
    wmctrl -m >/dev/null 2>&1 && break
    sleep 0.1
  done
  wmctrl -m >/dev/null 2>&1 || fail "openbox did not start: $(cat "$work/openbox.log")"
  local terminal="Vantrel terminal"
  xterm -title "$terminal" -geometry 80x24+40+40 >/dev/null 2>&1 &
  wm_pids+=($!)
  probe wait "$terminal" 20 || fail "no terminal"

  start_game "$program"
  wait_log "Entering MENU loop" "the menu"
  sleep 1
  # A fresh start is full screen and has the focus; Alt+Tab goes through the
  # window manager's own key binding, so it is typed as a keyboard would.
  wmctrl -a "$title" || fail "cannot activate the game"
  sleep 0.5
  xdotool key alt+Tab || fail "cannot press Alt+Tab"
  local above=
  for _ in $(seq 20); do
    probe above "$terminal" "$title" 2>"$work/check.log" && { above=1; break; }
    sleep 0.1
  done
  keep_screen alt-tab
  [ -n "$above" ] || fail "after Alt+Tab from a fresh full-screen start the terminal is under the game: $(cat "$work/check.log")"

  # To the window, then full screen made by the window manager.
  wmctrl -a "$title" || fail "cannot activate the game"
  sleep 0.5
  probe key "$title" Alt_L+Return || fail "cannot press Alt+Enter"
  wait_size "$title" 800 600 || fail "Alt+Enter did not give the 800x600 window"
  sleep 1
  wmctrl -r "$title" -b add,fullscreen || fail "cannot ask for full screen"
  lower_right_lit wm-fullscreen || { keep_screen wm-fullscreen
    fail "the full screen made by the window manager leaves the lower right black: $(cat "$work/check.log")"; }
  screen_shows wm-fullscreen "$@"
  # The pointer over the name panel, off its centre: the game's own arrow
  # (pale blue inside) must be drawn where the pointer is.
  arrow_at $((screen_w * 300 / 800)) $((screen_h * 320 / 600)) wm-fullscreen

  wmctrl -r "$title" -b remove,fullscreen || fail "cannot ask to leave full screen"
  wait_size "$title" 800 600 || fail "leaving the window manager's full screen did not give the 800x600 window back"

  probe close "$title" || fail "cannot close the window"
  wait_end 200 || fail "the program did not quit on a window close"
  [ "$status" -eq 0 ] || fail "the program quit with status $status: $(cat "$work/err.log")"
  echo "desktop run: under openbox, Alt+Tab from full screen shows the terminal, the window manager's full screen" \
    "fills the screen and gives the window back, and a close ends the program"
}

# The logical check arguments moved into a window at (x, y) that shows the
# picture unscaled.
in_window() { # <x> <y> <check arguments...>
  local x=$1 y=$2
  shift 2
  awk -v ox="$x" -v oy="$y" '{ for (i = 1; i <= NF; i += 7)
    printf "%d %d %s %s %s %s %s ", ox + $i, oy + $(i + 1), $(i + 2), $(i + 3), $(i + 4), $(i + 5), $(i + 6)
  }' <<<"$*"
}

# Waits until the window manager made the window narrower than 800 (tiled).
wait_tiled() {
  local x y w h
  for _ in $(seq 50); do
    read -r x y w h < <(probe geometry "$title") && [ "$w" -lt 800 ] && return 0
    sleep 0.1
  done
  return 1
}

# i3 on a 1024x768 screen; `tiling <i3-msg arguments>` talks to it.
start_i3() {
  screen_w=1024 screen_h=768
  start_server
  fresh_player ""
  # A configuration of our own: no bar, no first-start wizard, the manager's
  # socket and files in the run's folder.
  printf '# i3 config file (v4)\nipc-socket %s\nfocus_follows_mouse no\n' "$work/i3.sock" >"$work/i3.conf"
  mkdir -m 700 "$work/i3-run"
  XDG_RUNTIME_DIR="$work/i3-run" i3 -c "$work/i3.conf" >"$work/i3.log" 2>&1 &
  wm_pids+=($!)
  tiling() { i3-msg -s "$work/i3.sock" "$@" >"$work/i3-msg.log" 2>&1; }
  for _ in $(seq 100); do
    tiling -t get_version && break
    sleep 0.1
  done
  tiling -t get_version || fail "i3 did not start: $(cat "$work/i3.log")"
}

run_tiling() {
  command -v i3 >/dev/null && command -v i3-msg >/dev/null && command -v xterm >/dev/null &&
    command -v xdotool >/dev/null || fail "i3, xterm and xdotool are needed (scripts/setup.sh installs them)"
  start_i3
  local terminal="Vantrel terminal"
  xterm -title "$terminal" >/dev/null 2>&1 &
  wm_pids+=($!)
  probe wait "$terminal" 20 || fail "no terminal"

  start_game "$program"
  wait_log "Entering MENU loop" "the menu"
  sleep 1
  # A fresh start is full screen; the window, of a fixed size, floats.
  probe key "$title" Alt_L+Return || fail "cannot press Alt+Enter"
  wait_size "$title" 800 600 || fail "Alt+Enter did not give the 800x600 window"
  local game="[title=\"$title\"]"
  tiling "$game floating disable" || fail "i3 cannot tile the game: $(cat "$work/i3-msg.log")"
  wait_tiled || fail "i3 did not tile the game"
  keep_screen tiled
  tiling "$game fullscreen toggle" || fail "i3 cannot make the game full screen: $(cat "$work/i3-msg.log")"
  wait_size "$title" "$screen_w" "$screen_h" || fail "i3's full screen did not cover the screen"
  lower_right_lit tiling-fullscreen || { keep_screen tiling-fullscreen
    fail "i3's full screen leaves the lower right black: $(cat "$work/check.log")"; }
  keep_screen tiling-fullscreen
  tiling "$game fullscreen toggle" || fail "i3 cannot take the game out of full screen: $(cat "$work/i3-msg.log")"
  wait_tiled || fail "out of i3's full screen the game is not tiled again"
  # The game follows with a switch of its own (its second to the window)
  # before it is floated.
  local switches=0
  for _ in $(seq 50); do
    switches=$(grep -c "Toggling to windowed mode" "$log")
    [ "$switches" -ge 2 ] && break
    sleep 0.2
  done
  [ "$switches" -ge 2 ] || fail "the game did not follow i3's end of full screen"
  sleep 1
  tiling "$game floating enable" || fail "i3 cannot float the game: $(cat "$work/i3-msg.log")"
  wait_size "$title" 800 600 || fail "floated again the game is not 800x600"

  local x y w h shown=
  read -r x y w h < <(probe geometry "$title") || fail "the game's window is gone"
  for _ in $(seq 20); do
    probe grab "$work/floated.png" || fail "cannot read the screen"
    # shellcheck disable=SC2046
    probe check "$work/floated.png" $(in_window "$x" "$y" "$@") 2>"$work/check.log" && { shown=1; break; }
    sleep 0.3
  done
  keep_screen floated
  [ -n "$shown" ] || fail "floated again, the window does not show the whole picture: $(cat "$work/check.log")"
  # The pointer is mapped through the same size: the arrow over the name panel.
  arrow_at $((x + 300)) $((y + 320)) floated-pointer

  probe close "$title" || fail "cannot close the window"
  wait_end 200 || fail "the program did not quit on a window close"
  [ "$status" -eq 0 ] || fail "the program quit with status $status: $(cat "$work/err.log")"
  echo "desktop run: under i3, the game tiled, made full screen, taken out and floated again shows the whole" \
    "picture in its window, and a close ends the program"
}

# The title of the window the manager calls active.
active_title() {
  xdotool getactivewindow getwindowname 2>/dev/null
}

# Waits until the window manager calls the window of that title active.
has_focus() { # <title>
  for _ in $(seq 50); do
    [ "$(active_title)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# A close through the window manager must end the program with status 0.
close_ends_it() {
  probe close "$title" || fail "cannot close the window"
  wait_end 200 || fail "the program did not quit on a window close"
  [ "$status" -eq 0 ] || fail "the program quit with status $status: $(cat "$work/err.log")"
}

# The logical check arguments moved to where a picture fitted into the window
# at (x, y) of w x h lies: scaled and centred as the game letterboxes it.
fitted_in() { # <x> <y> <w> <h> <check arguments...>
  local x=$1 y=$2 w=$3 h=$4
  shift 4
  awk -v wx="$x" -v wy="$y" -v ww="$w" -v wh="$h" 'BEGIN {
    s = ww / 800; if (wh / 600 < s) s = wh / 600
    ox = wx + int((ww - 800 * s) / 2); oy = wy + int((wh - 600 * s) / 2)
  } { for (i = 1; i <= NF; i += 7)
        printf "%d %d %d %d %s %s %s ", ox + $i * s, oy + $(i + 1) * s, $(i + 2) * s, $(i + 3) * s, $(i + 4), $(i + 5), $(i + 6)
  }' <<<"$*"
}

run_beside() {
  command -v i3 >/dev/null && command -v i3-msg >/dev/null && command -v xterm >/dev/null &&
    command -v xdotool >/dev/null || fail "i3, xterm and xdotool are needed (scripts/setup.sh installs them)"
  start_i3
  start_game "$program"
  wait_log "Entering MENU loop" "the menu"
  # To the window, then tiled alone: the tile covers the screen.
  probe key "$title" Alt_L+Return || fail "cannot press Alt+Enter"
  wait_size "$title" 800 600 || fail "Alt+Enter did not give the 800x600 window"
  tiling "[title=\"$title\"] floating disable" || fail "i3 cannot tile the game: $(cat "$work/i3-msg.log")"
  local x y w h
  for _ in $(seq 50); do
    read -r x y w h < <(probe geometry "$title") && [ "$w" -gt 800 ] && break
    sleep 0.1
  done
  [ "$w" -gt 800 ] || fail "i3 did not tile the game over the screen"
  # The menu drawn into the whole tile (past the logo) before the terminal comes.
  local shown=
  for _ in $(seq 60); do
    probe grab "$work/tiled.png" || fail "cannot read the screen"
    # shellcheck disable=SC2046
    probe check "$work/tiled.png" $(fitted_in "$x" "$y" "$w" "$h" "$@") 2>"$work/check.log" && { shown=1; break; }
    sleep 0.3
  done
  [ -n "$shown" ] || fail "tiled alone, the game does not show its menu: $(cat "$work/check.log")"

  # A terminal opened beside it takes half the screen and the focus.
  local terminal="Vantrel terminal"
  xterm -title "$terminal" >/dev/null 2>&1 &
  wm_pids+=($!)
  probe wait "$terminal" 20 || fail "no terminal"
  wait_tiled || fail "the game's tile did not shrink beside the terminal"
  has_focus "$terminal" || fail "the terminal beside the game has not the focus ($(active_title) has)"
  read -r x y w h < <(probe geometry "$title") || fail "the game's window is gone"

  # The whole picture, fitted into the tile, black above and below it.
  local band=$(((h - w * 600 / 800) / 2 - 4))
  shown=
  for _ in $(seq 30); do
    probe grab "$work/beside.png" || fail "cannot read the screen"
    # shellcheck disable=SC2046
    probe check "$work/beside.png" $(fitted_in "$x" "$y" "$w" "$h" "$@") 2>"$work/check.log" &&
      ! probe lit "$work/beside.png" "$x" "$y" "$w" "$band" 2 2>/dev/null &&
      ! probe lit "$work/beside.png" "$x" $((y + h - band)) "$w" "$band" 2 2>/dev/null && { shown=1; break; }
    sleep 0.3
  done
  keep_screen beside
  [ -n "$shown" ] || fail "beside the terminal, the game's tile (${w}x$h at $x,$y) does not show the whole" \
    "picture fitted: $(cat "$work/check.log")"

  close_ends_it
  echo "desktop run: under i3, a terminal opened beside the tiled game takes the focus and the game's tile" \
    "shows the whole picture fitted"
}

# Waits until the window manager shows the game full screen over the whole
# screen with the picture to its lower right, then checks that it still does
# a few seconds later, without the game having switched to the window
# meanwhile, and that the screen shows the whole picture (<name>).
stays_fullscreen() { # <name> <what> <check arguments...>
  local name=$1 what=$2 x y w h shown=
  shift 2
  for _ in $(seq 60); do
    read -r x y w h < <(probe geometry "$title")
    probe fullscreen "$title" && [ "$w" = "$screen_w" ] && [ "$h" = "$screen_h" ] && { shown=1; break; }
    sleep 0.2
  done
  [ -n "$shown" ] || { keep_screen "$name"
    fail "$what did not give full screen over the screen (the window is ${w:-?}x${h:-?}, $(probe fullscreen \
      "$title" || echo "not ")shown full screen)"; }
  lower_right_lit "$name" || { keep_screen "$name"; fail "$what leaves the lower right black: $(cat "$work/check.log")"; }
  local windowed
  windowed=$(grep -c "Toggling to windowed mode" "$log")
  sleep 2
  probe fullscreen "$title" || { keep_screen "$name"; fail "$what gave full screen only for a moment"; }
  read -r x y w h < <(probe geometry "$title")
  [ "$w" = "$screen_w" ] && [ "$h" = "$screen_h" ] || fail "$what: the full-screen window shrank to ${w}x$h"
  [ "$(grep -c "Toggling to windowed mode" "$log")" = "$windowed" ] || fail "$what: the game went back to the window"
  screen_shows "$name" "$@"
  keep_screen "$name"
}

run_awesome() {
  command -v awesome >/dev/null && command -v wmctrl >/dev/null && command -v xdotool >/dev/null ||
    fail "awesome, wmctrl and xdotool are needed (scripts/setup.sh installs them)"
  screen_w=1024 screen_h=768
  start_server
  fresh_player ""
  # Its shipped configuration: the player's home has none of its own.
  awesome >"$work/awesome.log" 2>&1 &
  wm_pids+=($!)
  for _ in $(seq 100); do
    wmctrl -m >/dev/null 2>&1 && break
    sleep 0.1
  done
  wmctrl -m >/dev/null 2>&1 || fail "awesome did not start: $(cat "$work/awesome.log")"

  start_game "$program"
  wait_log "Entering MENU loop" "the menu"
  stays_fullscreen awesome-start "a fresh full-screen start" "$@"

  probe key "$title" Alt_L+Return || fail "cannot press Alt+Enter"
  wait_size "$title" 800 600 || fail "Alt+Enter did not give the 800x600 window"
  probe key "$title" Alt_L+Return || fail "cannot press Alt+Enter"
  stays_fullscreen awesome-alt-enter "Alt+Enter" "$@"

  probe key "$title" Alt_L+Return || fail "cannot press Alt+Enter"
  wait_size "$title" 800 600 || fail "Alt+Enter did not give the 800x600 window"
  # awesome's own key for full screen, typed as a keyboard would.
  wmctrl -a "$title" || fail "cannot activate the game"
  has_focus "$title" || fail "the game's window did not get the focus ($(active_title) has)"
  local followed
  followed=$(grep -c "Toggling to fullscreen mode" "$log")
  xdotool key super+f || fail "cannot press awesome's full-screen key"
  stays_fullscreen awesome-key "awesome's full-screen key" "$@"
  [ "$(grep -c "Toggling to fullscreen mode" "$log")" -gt "$followed" ] ||
    fail "the game did not follow awesome's full screen"

  close_ends_it
  echo "desktop run: under awesome, a fresh start, Alt+Enter and awesome's own key each give full screen" \
    "for good, and a close ends the program"
}

# The program the terminal's shell started, by way of the shell between them.
started_from_terminal() {
  [ -s "$work/wrapper.pid" ] && [ -n "$(children_of "$(cat "$work/wrapper.pid")")" ]
}

run_hang_up() {
  command -v xterm >/dev/null && command -v sqlite3 >/dev/null ||
    fail "xterm and sqlite3 are needed (scripts/setup.sh installs them)"
  start_server
  fresh_player ""
  # A first start makes the profile database, where a pilot is added as the
  # name entry adds one; without the menu the next start plays at once.
  start_game "$program"
  wait_log "Entering MENU loop" "the menu"
  probe close "$title" || fail "cannot close the window"
  wait_end 200 || fail "the first start did not end"
  sqlite3 "$saves/profile.db" "insert into playerData(id, name) select max(id) + 1, 'Nova' from playerData" ||
    fail "cannot add a pilot"
  sed -i 's/run_menu="1"/run_menu="0"/' "$saves/Config.xml"

  # The terminal's shell runs the command as a typed one, a job in a process
  # group of its own in the foreground (its start file would run it in the
  # shell's group); a shell between them outlives the hang-up only to tell
  # the program's exit status (a caught signal is at its default in the
  # program).
  local terminal="Vantrel terminal" xterm_pid
  # shellcheck disable=SC2016
  printf 'set -m\ncd %q && sh -c %q terminal %q %q\n' "$data" \
    'echo $$ >"$2/wrapper.pid"; trap : HUP; "$1" >"$2/out.log" 2>"$2/err.log"; echo $? >"$2/status"' \
    "$program" "$work" >"$work/terminal.rc"
  xterm -title "$terminal" -e bash --rcfile "$work/terminal.rc" -i >/dev/null 2>&1 &
  xterm_pid=$!
  wm_pids+=("$xterm_pid")
  probe wait "$terminal" 20 || fail "no terminal"
  # Everything from the terminal's shell on runs in the session the terminal
  # made, so each wait on it counts its own time.
  local shell wrapper
  shell=$(children_of "$xterm_pid")
  [ -n "$shell" ] || fail "the terminal has no shell"
  patiently "$shell" 60 started_from_terminal || fail "the terminal's shell did not start the program"
  wrapper=$(cat "$work/wrapper.pid")
  game_pid=$(children_of "$wrapper")
  wait_window 60
  wait_log "Finished level initialization" "the level"
  sleep 1
  probe key "$title" space || fail "cannot press a key"
  wait_log "Entering GAME loop" "the game loop"
  sleep 2

  kill -TERM "$xterm_pid"
  patiently "$wrapper $game_pid" 60 test -s "$work/status" ||
    fail "the program did not end when its terminal was closed"
  game_pid=
  status=$(cat "$work/status")
  [ "$status" -eq 0 ] || fail "closing the terminal ended the program with status $status: $(head -c 3000 "$work/err.log")"
  grep '<tr>' "$log" | tail -n 1 | grep -q "Game Finished" && grep -q '</Html>' "$log" ||
    fail "the log lacks its last line after the terminal was closed"
  local suspended
  suspended=$(sqlite3 "$saves/profile.db" "select suspended, episode, level from playerData where name = 'Nova'")
  [ "$suspended" = "1|0|0" ] || fail "the level was not stored as the suspended game: '$suspended'"
  echo "desktop run: closing the terminal that started the program in a level ends it with status 0, the level" \
    "stored as the suspended game and the log whole"
}

case $mode in
  menu) run_menu "$@" ;;
  exits) run_exits "$@" ;;
  display-loss) run_display_loss ;;
  window-loss) run_window_loss "$@" ;;
  boxes) run_boxes ;;
  wm) run_wm "$@" ;;
  tiling) run_tiling "$@" ;;
  beside) run_beside "$@" ;;
  awesome) run_awesome "$@" ;;
  hang-up) run_hang_up ;;
  *) echo "desktop run: unknown run '$mode'" >&2; exit 2 ;;
esac
