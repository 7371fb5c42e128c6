#!/bin/sh
# Runs a command on an X server of its own: xvfb.sh <width>x<height>x<depth> <command> [arguments...].
# The server picks a free display itself and says which (-displayfd), so that tests started side by
# side never share one: xvfb-run -a can give two of them the same display, and the first to end then
# takes the other's server away from under its windows. The server listens on its local socket only
# and goes when the command ends.
screen="$1"
shift
work=$(mktemp -d) || exit 1
mkfifo "$work/display" || exit 1
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" 2>"$work/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
read -r number <"$work/display"
if [ -z "$number" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/log" >&2
  exit 1
fi
DISPLAY=":$number" "$@"
