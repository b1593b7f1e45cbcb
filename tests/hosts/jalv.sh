#!/usr/bin/env bash
# ZELA's LV2 in jalv, on a JACK server of its own: every published parameter is a jalv control and
# does what it should to the audio, the latency is exactly 496 samples, a saved state plays as
# saved (reference included) and jalv is told its values, and the plug-in window opens.
# usage: jalv.sh <zela-host-signals> <LV2 folder> <folder for the window's picture>
set -euo pipefail
source "$(dirname "$0")/host-env.sh"

signals=$1
export LV2_PATH=$(cd "$2" && pwd)   # lilv needs an absolute folder
review=$3
uri=https://orvalcanto.com/plugins/zela
latency=496          # samples at 48 kHz: 10 ms + 16
require_tools jalv jalv.gtk3 jackd jack_lsp xwininfo xwd xwdtopnm pnmtopng pngtopnm ppmhist

start_jack

# run_jalv <jalv command and options...>: starts jalv on ZELA with stdin held open (its console
# exits at the end of its input) and waits for its ports. jalv must not hold the fifo's writing
# end itself, or its input never ends.
run_jalv() {
    mkfifo "$work/stdin"
    exec 3<> "$work/stdin"
    "$@" "$uri" < "$work/stdin" > "$work/jalv.log" 2>&1 3>&- &
    jalv_pid=$!
    remember "$jalv_pid"
    wait_for_port ZELA:audio_out_1
}

# The end of its input stops jalv's console first: a signal alone may leave it reading stdin for
# ever (its handler returns into the read, which starts again), which hung a test run.
stop_jalv() {
    exec 3>&-
    kill "$jalv_pid" 2> /dev/null || true
    wait "$jalv_pid" 2> /dev/null || true
    rm -f "$work/stdin"
}

# play: noise through the running jalv; prints the track's and the reference's "lag gain" lines.
play() {
    "$signals" jack "$work/out.wav" --track ZELA:audio_in_1,ZELA:audio_in_2 \
        --reference ZELA:audio_in_3,ZELA:audio_in_4 --result ZELA:audio_out_1,ZELA:audio_out_2
    "$signals" find "$work/out.wav" 0 "$work/out.wav" 2
    "$signals" find "$work/out.wav" 0 "$work/out.wav" 3
}

published=$(published_parameters "$LV2_PATH/ZELA.lv2/dsp.ttl" | cut -f1)
[ -n "$published" ] || fail "dsp.ttl publishes no parameter"
check_cases_cover "$published"

echo "== every published parameter is a jalv control"
# jalv names a property after its URI's last part: <uri>:delay is zela_delay.
shown=$(printf 'controls\n' | jalv "$uri" 2>&1 | grep -oE '^(> )?zela_[A-Za-z_]+ =' | sed -E 's/^(> )?zela_//; s/ =$//' | sort)
[ "$shown" = "$(sort <<< "$published")" ] || fail "jalv shows [$shown], the plug-in publishes [$published]"
echo "$shown"

# jalv -c sets properties at start-up; jalv 1.6.6 passes them to the plug-in only while it has a
# user interface (-s here: the console has none to show, so nothing opens).
echo "== each parameter set by jalv changes the audio"
for row in "${audio_cases[@]}"; do
    IFS='|' read -r case controls expected <<< "$row"
    read -r lag sign <<< "$expected"
    options=()
    for control in $controls; do
        options+=(-c "zela_$control")
    done
    run_jalv jalv -s "${options[@]}"
    { read -r track; read -r reference; } < <(play)
    stop_jalv
    expect_match "$case: track" "$track" $((latency + lag)) "$sign"
    expect_match "$case: reference" "$reference" 0 0
done

echo "== a saved state: audio, the reference on the sidechain, and the values jalv is told"
# Delay 2.5 ms, inverted, and the listen switch on, which adds the reference to the output; the
# phase stage off, its other settings away from their defaults (announced below).
declare -A stored=([delay]=2.5 [polarity]=1.0 [original]=0.0 [phase]=0.0 [phaseFreq]=700.0 [phaseOrder]=1.0 [phaseQ]=2.0)
xml='<?xml version="1.0" encoding="UTF-8"?>'$'\n''<ZELA band="0" listen="1">'
for id in $published; do
    [ -n "${stored[$id]:-}" ] || fail "the saved state has no value for the published parameter $id"
    xml+="<PARAM id=\"$id\" value=\"${stored[$id]}\"/>"
done
"$signals" lv2-state "$work/state" "$uri" "$xml</ZELA>"
run_jalv jalv -s -l "$work/state"
{ read -r track; read -r reference; } < <(play)
stop_jalv
expect_match "restored track" "$track" $((latency + 120)) -
expect_match "restored reference" "$reference" "$latency" +

# jalv.gtk3 dumps what the plug-in tells it (-d); every parameter must be announced with its
# restored value. It also shows the plug-in window, photographed for review.
[ -n "${DISPLAY:-}" ] || skip "no X display for jalv.gtk3 (test.sh runs the tests under Xvfb)"
run_jalv stdbuf -oL jalv.gtk3 -d -l "$work/state"
# xwininfo and xwd fail on a window that closes, or is not shown yet, while jalv.gtk3 starts (and
# xwininfo when awk stops reading at the first match): the loop waits for a window on screen.
viewable() { [[ $(xwininfo -id "$1" 2> /dev/null || true) == *IsViewable* ]]; }
window=""
for i in $(seq 100); do
    window=$(xwininfo -root -tree 2> /dev/null | awk '/"ZELA"/ { print $1; exit }' || true)
    [ -n "$window" ] && viewable "$window" && grep -q 'Plugin => UI' "$work/jalv.log" && break
    sleep 0.2
done
sleep 1   # let the window paint
[ -n "$window" ] && viewable "$window" || fail "jalv.gtk3 showed no window titled ZELA"
mkdir -p "$review"
xwd -silent -id "$window" | xwdtopnm 2> /dev/null | pnmtopng > "$review/jalv-gtk3.png" \
    || fail "the jalv.gtk3 window $window could not be photographed"
colours=$(pngtopnm "$review/jalv-gtk3.png" | ppmhist -noheader | wc -l)
stop_jalv
echo "window picture: $review/jalv-gtk3.png ($colours colours)"
[ "$colours" -gt 16 ] || fail "the jalv.gtk3 window looks empty ($colours colours)"

# announced <id>: the last value jalv.gtk3 was told for the parameter, from its dump.
announced() {
    awk -v p="$uri:$1" '$0 ~ "patch:property <" p ">" { getline; if (match($0, /"[^"]*"/)) v = substr($0, RSTART + 1, RLENGTH - 2) }
                        END { print v }' "$work/jalv.log"
}
for id in $published; do
    value=$(announced "$id")
    echo "announced $id = ${value:-nothing}"
    [ "$value" = "${stored[$id]}" ] || fail "jalv was told $id = '${value}', expected ${stored[$id]}"
done
echo "jalv: all checks passed"
