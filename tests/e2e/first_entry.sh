#!/usr/bin/env bash
# The real program in a real X window, driven by keyboard and mouse as a person
# would: a new user signs in, writes an entry and closes the journal; started
# again with /U and /P, Read shows the entry, and the entry file on disk is
# enciphered under its page name.
set -euo pipefail

program=${1:?usage: first_entry.sh PATH_TO_QUILLORY}
program=$(readlink -f "$program")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in xvfb-run xdotool xclip; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done

# Everything below runs inside a fresh X server.
if [ -z "${QUILLORY_E2E_IN_XVFB:-}" ]; then
  exec env QUILLORY_E2E_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$program"
fi

work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/app" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
cp "$program" "$work/app/quillory"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb
# English month and weekday names, in the program and in this script alike.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset QUILLORY_CIPHER_SEED

user="ann"
password="quill pen 7"
entry="Dear diary, the first entry of $user: 42 apples and a bright morning."

start_program() {
  (cd "$work/app" && exec ./quillory "$@") >"$work/program.log" 2>&1 &
  pid=$!
}

# Waits for a visible window whose title matches the pattern (xdotool's
# regular expression), other than the windows given after it; prints its id.
wait_window() {
  local pattern=$1
  shift
  local id
  for _ in $(seq 200); do
    for id in $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null); do
      case " $* " in *" $id "*) ;; *)
        echo "$id"
        return 0
        ;;
      esac
    done
    sleep 0.1
  done
  fail "no window titled $pattern came up"
}

# Without a window manager, the program's window gets the keyboard this way.
focus() {
  xdotool windowfocus "$1"
  sleep 0.3
}

type_text() { xdotool type --delay 40 "$1"; }
press() {
  xdotool key "$1"
  sleep 0.3
}

# Clicks at a point of a window's client area.
click_at() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.1
  xdotool click 1
  sleep 0.3
}

wait_program_end() {
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end after its journal window was closed"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "the program ended with exit code $status"
}

date_text() { date +'%B  %-d, %Y   %A'; }

# First run: a new name, its password twice, one entry, Close.
day_at_start=$(date_text)
start_program
name_window=$(wait_window '^Quillory  \{Name\}$')
focus "$name_window"
type_text "$user"
press Return

password_window=$(wait_window '^Quillory   \{Set Password\}$')
focus "$password_window"
type_text "$password"
press Return
type_text "$password"
press Return

accepted_box=$(wait_window '^Quillory$')
focus "$accepted_box"
press Return

journal=$(wait_window '^Quillory$' "$accepted_box")
focus "$journal"
type_text "$entry"
press alt+c
wait_program_end

# The program dates the page when it starts; a run across midnight may show either day.
entry_file=""
for day in "$day_at_start" "$(date_text)"; do
  page_name="Page 01          $day.jnl"
  entry_file=$(find "$work/app" -type f -path "*/$user's folder/*" -iname "$page_name")
  [ -n "$entry_file" ] && break
done
[ -n "$entry_file" ] || fail "no entry file named '$page_name'; files: $(cd "$work/app" && find . -type f)"
case "$(dirname "$entry_file")" in
  */[Jj]ournal) ;;
  *) fail "the entry file is not in the entries folder: $entry_file" ;;
esac
[ -s "$entry_file" ] || fail "the entry file is empty"
if grep -qF "first entry" "$entry_file" || grep -qF "apples" "$entry_file"; then
  fail "the entry file holds the typed text in plain"
fi
if grep -rqF "$password" "$work/app" "$work/config"; then
  fail "the password stands in plain in a file"
fi

# Second run: signed in from the command line, straight into the journal.
start_program /U "$user" /P "$password"
journal=$(wait_window '^Quillory$')
focus "$journal"
# Read, at its place in the button panel; then the shown page, all of it, to the clipboard.
click_at "$journal" 410 432
click_at "$journal" 338 188
press ctrl+a
press ctrl+c
shown=$(xclip -o -selection clipboard 2>/dev/null || true)
[ "$shown" = "$entry" ] || fail "Read showed '$shown' instead of the entry '$entry'"

press alt+c
wait_program_end
grep -qF "$password" "$work/program.log" && fail "the password appears in the program's output"

echo "PASS: first entry written, enciphered as '$page_name', and read back"
