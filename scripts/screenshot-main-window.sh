#!/usr/bin/env bash
# Takes the picture of the main window shown in the README: starts a copy of the built
# bundle on a private Xvfb display (white root, so the window's cut-away parts show
# white), waits for its window, grabs it and quits it from its File menu.
#
#     bash scripts/screenshot-main-window.sh [OUTPUT]     (default: docs/main-window.png)
#
# Needs a build (scripts/build.sh) and xvfb, xdotool, x11-utils and imagemagick.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$here/docs/main-window.png}"
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac

if [ -z "${MAVELIN_SCREENSHOT_DISPLAY:-}" ]; then
    exec env MAVELIN_SCREENSHOT_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24 -wr" "$0" "$out"
fi

bundle="${MAVELIN_BUILD_DIR:-$here/build}/Mavelin.app"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Mavelin.app/Contents/MacOS"
cp -r "$bundle/Contents/Resources" "$work/Mavelin.app/Contents/"
cp "$bundle/Contents/MacOS/Mavelin" "$work/Mavelin.app/Contents/MacOS/"
for tool in "$bundle"/Contents/MacOS/*; do
    [ "$(basename "$tool")" = Mavelin ] || ln -s "$(readlink -f "$tool")" "$work/Mavelin.app/Contents/MacOS/"
done
printf '[DVDConfig]\nlanguage=English\ntemp=%s/work\nvideoquality=High\nresizemethod=Letterbox\n' "$work" \
    > "$work/Mavelin.app/Contents/Resources/config.ini"

"$work/Mavelin.app/Contents/MacOS/Mavelin" >/dev/null 2>&1 &
app=$!
window="$(timeout 30 xdotool search --sync --onlyvisible --pid "$app" --name '^Dorvo Mavelin$' | head -n1)"
sleep 1.5
read -r x y w h < <(xwininfo -id "$window" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
mkdir -p "$(dirname "$out")"
import -window root -crop "${w}x${h}+${x}+${y}" +repage "$work/window.png"
# The template panel's strip below the window is cut away while the panel is closed.
convert "$work/window.png" -bordercolor white -border 1 -trim +repage "$out"
xdotool mousemove $((x + 18)) $((y + 12)) click 1
sleep 0.6
xdotool key Up Return
wait "$app"
echo "wrote $out"
