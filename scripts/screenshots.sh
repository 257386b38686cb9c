#!/usr/bin/env bash
# Takes the pictures shown in the README from the running program: starts a copy of the
# built bundle (fresh config.ini, its own home folder) on a private Xvfb display (white
# root, so the window's cut-away parts show white) and drives it as a user would with
# xdotool: two clips through Add Files and the file chooser, a template from the panel
# (docs/main-window.png), the menu editor (docs/menu-editor.png), an image destination
# and Burn (docs/progress-dialog.png), then Stop and Quit. Then a burn to a simulated
# writer with no disc in it (docs/wait-for-disc.png), and a first start in each shipped
# language, chosen from the system's language as a new user's is
# (docs/main-window-<language>.png, half size). Control positions come from the skin's
# skin.ini; dialogs are taken with the window manager's frame around them.
#
#     bash scripts/screenshots.sh [FOLDER]     (default: docs/)
#
# Needs a build (scripts/build.sh) and xvfb, openbox, xdotool, x11-utils, imagemagick and ffmpeg.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
docs="${1:-$here/docs}"
case "$docs" in /*) ;; *) docs="$PWD/$docs" ;; esac

if [ -z "${MAVELIN_SCREENSHOT_DISPLAY:-}" ]; then
    exec env MAVELIN_SCREENSHOT_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24 -wr" "$0" "$docs"
fi

bundle="${MAVELIN_BUILD_DIR:-$here/build}/Mavelin.app"
work="$(mktemp -d)"
app=""
wm=""
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; [ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT
# A window manager, so the pictures show the windows as users see them (title bars and all).
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 1
mkdir -p "$work/Mavelin.app/Contents/MacOS" "$work/home" "$work/temp" "$work/out" "$docs"
cp -r "$bundle/Contents/Resources" "$work/Mavelin.app/Contents/"
cp "$bundle/Contents/MacOS/Mavelin" "$work/Mavelin.app/Contents/MacOS/"
# Only the programs: work files other runs left in the build's bundle belong to them.
for tool in "$bundle"/Contents/MacOS/*; do
    if [ "$(basename "$tool")" != Mavelin ] && [ -f "$tool" ] && [ -x "$tool" ]; then
        ln -s "$(readlink -f "$tool")" "$work/Mavelin.app/Contents/MacOS/"
    fi
done
# The user's own config.ini, as a first start would make it, with our choices.
mkdir -p "$work/home/.config/Mavelin"
sed "s#^temp=.*#temp=$work/temp#; s#^language=.*#language=English#" \
    "$work/Mavelin.app/Contents/Resources/config.ini" >"$work/home/.config/Mavelin/config.ini"
ini="$work/Mavelin.app/Contents/Resources/Skin/Default/skin.ini"

for clip in "Beach day" "Birthday"; do
    ffmpeg -v error -y -f lavfi -i "testsrc2=size=720x576:rate=25:duration=30" \
        -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=30" -c:v mpeg4 -q:v 4 -ac 2 "$work/$clip.mkv"
done

# skin VALUE SECTION KEY
skin() { awk -F= -v s="[$1]" -v k="$2" '$0==s{f=1;next} /^\[/{f=0} f&&$1==k{print $2; exit}' "$ini"; }
# Centre of a control of the main window's client area, on the screen.
click_control() {
    local section="$1" stem="$2" ox="$3" oy="$4"
    local l t w h
    l=$(skin "$section" "${stem}_Left"); t=$(skin "$section" "${stem}_Top")
    w=$(skin "$section" "${stem}_Width"); h=$(skin "$section" "${stem}_Height")
    xdotool mousemove $((ox + l + w / 2)) $((oy + t + ${h:-24} / 2)) click 1
}
geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'; }
# The app's mapped windows named NAME, newest last.
windows() { xdotool search --all --onlyvisible --pid "$app" --name "$1" 2>/dev/null || true; }
wait_window() {  # NAME [EXCEPT]
    for _ in $(seq 1 300); do
        for w in $(windows "$1"); do [ "$w" != "${2:-}" ] && { echo "$w"; return; }; done
        sleep 0.1
    done
    echo "no window named $1" >&2; exit 1
}
wait_gone() { for _ in $(seq 1 300); do [ -z "$(windows "$1")" ] && return; sleep 0.1; done; }
# The GTK file chooser, answered through its location field.
answer_chooser() {
    local chooser; chooser=$(wait_window "^$1\$")
    xdotool windowfocus --sync "$chooser"; sleep 0.5
    xdotool key ctrl+l; xdotool key ctrl+a; xdotool type --delay 10 "$2"; sleep 0.3; xdotool key Return
    wait_gone "^$1\$"; sleep 1
}
# A window with the frame the window manager drew around it (its title bar, for a dialog).
framed() {
    local x y w h l r t b
    read -r x y w h < <(geometry "$1")
    IFS=', ' read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p')
    echo $((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))
}
shoot() {  # WINDOW FILE [RESIZE]
    local x y w h; read -r x y w h < <(framed "$1")
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$work/shot.png"
    convert "$work/shot.png" -bordercolor white -border 1 -trim +repage ${3:+-resize "$3"} "$2"
    echo "wrote $2"
}
# start_app HOME [VARIABLE=VALUE...]: the program with its own home folder; $app, $main,
# the window's corner ($x, $y, $w, $h) and its client area's origin ($ox, $oy).
start_app() {
    local home="$1"; shift
    mkdir -p "$home"
    rm -rf "$work/runtime"; mkdir -m 700 "$work/runtime"
    (cd "$home" && exec env HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_STATE_HOME="$home/.local/state" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$work/runtime" "$@" \
        "$work/Mavelin.app/Contents/MacOS/Mavelin" >/dev/null 2>&1) &
    app=$!
    main=$(wait_window '^Dorvo Mavelin$')
    sleep 1.5
    read -r x y w h < <(geometry "$main")
    ox=$x; oy=$((y + h - $(skin Main MainDialog_Height)))
}
# Quit from the File menu (its last item), and the wait for the program's end.
quit_app() {
    xdotool mousemove $((x + 18)) $((y + 12)) click 1
    sleep 0.6
    xdotool key Up Return
    wait "$app" 2>/dev/null || true
    app=""
}

start_app "$work/home"

for clip in "Beach day" "Birthday"; do
    click_control Main Button_AddFile "$ox" "$oy"
    answer_chooser open "$work/$clip.mkv"
done
# The template panel's first template; its cells are 88 pixels apart.
click_control Main Button_Template "$ox" "$oy"; sleep 1
xdotool mousemove $((ox + $(skin Main ListMenu_left) + 46 + 88)) $((oy + $(skin Main ListMenu_top) + 36)) click 1
sleep 1.5
shoot "$main" "$docs/main-window.png"

click_control Main Button_MenuEdit "$ox" "$oy"
sleep 1
editor=""
for _ in $(seq 1 100); do
    for win in $(windows '.'); do [ "$win" != "$main" ] && editor=$win; done
    [ -n "$editor" ] && break; sleep 0.1
done
sleep 2
shoot "$editor" "$docs/menu-editor.png"
read -r ex ey _ _ < <(geometry "$editor")
click_control MENUEDIT Button_Cancel "$ex" "$ey"; sleep 1

# Destination: the list's last entry, an image file.
l=$(skin Main ComboBox_Dst_Left); t=$(skin Main ComboBox_Dst_Top)
cw=$(skin Main ComboBox_Dst_Width); ch=$(skin Main ComboBox_Dst_Height)
xdotool mousemove $((ox + l + cw - ch / 2)) $((oy + t + ch / 2)) click 1; sleep 0.6
xdotool key End Return
answer_chooser "Save As" "$work/out/Holidays.iso"
click_control Main Button_Burn "$ox" "$oy"
progress=$(wait_window '^Dorvo Mavelin$' "$main")
sleep 6
shoot "$progress" "$docs/progress-dialog.png"

# Stop (or Close), Yes to whatever it asks, and wait until the progress dialog has gone.
close_progress() {
    local progress="$1" px py
    read -r px py _ _ < <(geometry "$progress")
    click_control PROGRESSDLG Exit "$px" "$py"
    sleep 1
    for win in $(windows '.'); do
        if [ "$win" != "$main" ] && [ "$win" != "$progress" ]; then xdotool windowfocus --sync "$win"; xdotool key Return; fi
    done
    for _ in $(seq 1 300); do [ "$(windows '^Dorvo Mavelin$' | wc -l)" -le 1 ] && return; sleep 0.1; done
}
close_progress "$progress"
quit_app

# A burn to a writer with no disc in it: the question whether to go on (Yes), the build,
# then the wait for a disc over the progress dialog.
printf '[drive]\nname=Sim Writer\ndevice=s0\n' >"$work/drives.txt"
start_app "$work/home" MAVELIN_DISCAGENT_SIM="$work/drives.txt"
click_control Main Button_AddFile "$ox" "$oy"
answer_chooser open "$work/Beach day.mkv"
# The destination list names the writer once the drive list has come.
sleep 2
click_control Main Button_Burn "$ox" "$oy"
question=$(wait_window '^Dorvo Mavelin$' "$main")
xdotool windowfocus --sync "$question"; xdotool key Return
sleep 1
wait_disc=""
for _ in $(seq 1 600); do
    for win in $(windows '.'); do
        [ "$win" != "$main" ] && [ "$win" != "$question" ] && [ "$(xdotool getwindowname "$win")" != "Dorvo Mavelin" ] &&
            wait_disc=$win
    done
    [ -n "$wait_disc" ] && break; sleep 0.1
done
[ -n "$wait_disc" ] || { echo "no wait-for-disc dialog" >&2; exit 1; }
sleep 1.5
shoot "$wait_disc" "$docs/wait-for-disc.png"
# Cancel gives the disc up; the job ends failed, and Close ends the progress dialog.
xdotool windowfocus --sync "$wait_disc"; xdotool key Escape
sleep 1.5
close_progress "$(wait_window '^Dorvo Mavelin$' "$main")"
quit_app

# A first start in each language, as the system's language chooses it.
for language in en_US:english de_DE:german ja_JP:japanese zh_CN:chinese; do
    locale="${language%%:*}"; name="${language##*:}"
    start_app "$work/home-$name" LANGUAGE="$locale" LANG="$locale.UTF-8"
    click_control Main Button_AddFile "$ox" "$oy"
    answer_chooser open "$work/Birthday.mkv"
    shoot "$main" "$docs/main-window-$name.png" 50%
    quit_app
done
