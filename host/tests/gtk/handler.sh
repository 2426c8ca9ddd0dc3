# shellcheck shell=bash disable=SC2154 # work and XDG_DATA_HOME come from lib.sh
# Sourced by the real-window tests after lib.sh: the desktop's handler for web and mail
# addresses becomes a script that writes each address it is given to $work/handed-out,
# registered as the default for x-scheme-handler/http, https and mailto in private XDG
# folders, so what the window hands out can be read back and no browser ever starts.

export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/applications"
: >"$work/handed-out"
cat >"$work/open-address" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$1" >>"$work/handed-out"
SCRIPT
chmod +x "$work/open-address"
cat >"$XDG_DATA_HOME/applications/test-address-handler.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Test address handler
Exec=$work/open-address %u
MimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;
NoDisplay=true
ENTRY
cat >"$XDG_CONFIG_HOME/mimeapps.list" <<LIST
[Default Applications]
x-scheme-handler/http=test-address-handler.desktop
x-scheme-handler/https=test-address-handler.desktop
x-scheme-handler/mailto=test-address-handler.desktop
LIST

# What reached the handler, one address a line, sorted.
handed_out() { sort "$work/handed-out"; }
