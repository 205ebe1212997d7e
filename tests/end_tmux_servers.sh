#!/usr/bin/env bash
# Ends every tmux server whose socket is under the given folder, with the
# programs in its windows: what a tmux test killed by a timeout left running.
set -u
folder=$1
shopt -s nullglob
for socket in "$folder"/*/socket; do
  tmux -S "$socket" kill-server 2>/dev/null
  rm -f "$socket"
  rmdir "$(dirname "$socket")" 2>/dev/null
done
exit 0
