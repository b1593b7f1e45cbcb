#!/usr/bin/env bash
# ZELA in Ardour 7, headless: its session tool (ardour7-lua) with the dummy backend records noise,
# puts the plug-in (VST3 or LV2) on a track with a reference on its sidechain, sets its parameters
# and saves one session per setting; ardour7-export then opens each saved session and renders it.
# Checks: the plug-in is found and loads, the reference inputs are sidechain inputs named
# "Reference 1/2", every published parameter is an Ardour control, the latency is compensated and
# each setting does what it should to the audio after the session is reopened, and (VST3) the
# reopened session shows the controls as they were saved.
# usage: ardour.sh <zela-host-signals> <artefacts folder> <VST3|LV2>
set -euo pipefail
source "$(dirname "$0")/host-env.sh"

signals=$1
artefacts=$(cd "$2" && pwd)
format=$3
uri=https://orvalcanto.com/plugins/zela
require_tools ardour7-lua ardour7-export
scanner=/usr/lib/ardour7/ardour-vst3-scanner

published=$(published_parameters "$artefacts/LV2/ZELA.lv2/dsp.ttl")
[ -n "$published" ] || fail "dsp.ttl publishes no parameter"
check_cases_cover "$(cut -f1 <<< "$published")"

# control_name <id>: Ardour's name for a parameter's control; control_value <id> <value>: the
# value of that control for a value in the parameter's units. Ardour shows a VST3 parameter by its
# label with JUCE's normalised value, and an LV2 property by its URI with the value itself.
control_name() {
    if [ "$format" = VST3 ]; then
        awk -F '\t' -v id="$1" '$1 == id { print $2 }' <<< "$published"
    else
        echo "property-$uri:$1"
    fi
}
control_value() {
    if [ "$format" = VST3 ]; then
        awk -F '\t' -v id="$1" -v v="$2" '$1 == id { print (v - $3) / ($4 - $3) }' <<< "$published"
    else
        echo "$2"
    fi
}

# Only this build's plug-ins: without LV2_PATH Ardour reads every LV2 bundle of the system first,
# which takes half a minute at each start when many are installed.
export LV2_PATH=$artefacts/LV2
case $format in
    VST3)
        # Headless Ardour does not scan: its scanner writes the cache the session tool reads.
        mkdir -p "$HOME/.vst3"
        ln -s "$artefacts/VST3/ZELA.vst3" "$HOME/.vst3/ZELA.vst3"
        LD_LIBRARY_PATH=/usr/lib/ardour7 "$scanner" "$HOME/.vst3/ZELA.vst3" > "$work/scan.log" 2>&1 \
            || { cat "$work/scan.log"; fail "Ardour's VST3 scanner"; } ;;
    LV2) ;;
    *) fail "unknown format $format" ;;
esac

for row in "${audio_cases[@]}"; do
    IFS='|' read -r case controls _ <<< "$row"
    line=$case
    for control in $controls; do
        line+="|$(control_name "${control%%=*}")=$(control_value "${control%%=*}" "${control#*=}")"
    done
    echo "$line"
done > "$work/cases"

# again_if_ardour_crashes <what> <log> <command>...: Ardour 7.3's session tools crash now and then
# in their own code, the more often the busier the machine (its export, on a loaded machine, in
# about one run of four, on a session without any plug-in too), so a run ended by a signal is
# tried again, up to ten times; one that fails otherwise fails the test at once.
# A try after such a crash has also hung (an export that never finished, until the test's own
# limit): each tool runs under ardour_tool, which kills it after a minute (a run takes a few
# seconds), and that try counts as crashed too.
ardour_tool() {
    timeout --signal=KILL 60 "$@"
}

again_if_ardour_crashes() {
    local what=$1 log=$2 attempt status
    shift 2
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        "$@" > "$log" 2>&1 && return 0 || status=$?
        [ "$status" -ge 128 ] || break
        echo "$what: Ardour ended by signal $((status - 128)) (attempt $attempt)"
    done
    cat "$log"
    fail "$what"
}

session=$work/session
# build_session: a new session, saved once per case (what a crashed try left is removed first).
build_session() {
    rm -rf "$session" "$session"-*
    ZELA_STAGE=build ZELA_FORMAT=$format ZELA_SESSION=$session ZELA_CASES=$work/cases \
        ardour_tool ardour7-lua "$(dirname "$0")/ardour-session.lua"
}

echo "== $format: scan, load, sidechain, controls"
again_if_ardour_crashes "building the session" "$work/build.log" build_session
grep -E '^(port|control)' "$work/build.log"

sidechain=$(awk -F '\t' '$1 == "port" && $4 == "true" { print $3 }' "$work/build.log")
[ "$sidechain" = $'Reference 1\nReference 2' ] || fail "the sidechain inputs are [$sidechain], expected Reference 1 and 2"

while IFS=$'\t' read -r id _; do
    grep -qxF "control	$(control_name "$id")" "$work/build.log" || fail "Ardour shows no control for the parameter $id"
done <<< "$published"

# render <session folder> <wav>: ardour7-export also crashes while it tears its export graph down
# after writing the file; the file of a crashed export may hold garbage, so it is rendered again.
render() {
    again_if_ardour_crashes "exporting $1" "$work/export.log" ardour_tool ardour7-export -b float -o "$2" "$1" zela
}

echo "== $format: each saved session, reopened and rendered (Dry is the track without ZELA)"
for row in "${audio_cases[@]}"; do
    IFS='|' read -r case _ expected <<< "$row"
    read -r lag sign <<< "$expected"
    render "$session-$case" "$work/$case.wav"
    expect_match "$case: track against dry" "$("$signals" find "$work/$case.wav" 0 "$work/$case.wav" 1)" "$lag" "$sign"
done

if [ "$format" = VST3 ]; then
    echo "== $format: the reopened session shows the saved controls"
    last=${audio_cases[-1]}
    again_if_ardour_crashes "reopening the session" "$work/check.log" \
        ardour_tool env ZELA_STAGE=check ZELA_SESSION="$session-${last%%|*}" ardour7-lua "$(dirname "$0")/ardour-session.lua"
    IFS='|' read -r -a saved <<< "$(tail -n 1 "$work/cases")"
    for control in "${saved[@]:1}"; do
        shown=$(awk -F '\t' -v name="${control%=*}" '$1 == "value" && $2 == name { print $3 }' "$work/check.log")
        echo "${control%=*}: saved ${control##*=}, shown $shown"
        awk -v a="$shown" -v b="${control##*=}" 'BEGIN { exit !(a != "" && a - b < 1e-4 && b - a < 1e-4) }' \
            || fail "${control%=*} shows $shown after reopening, saved ${control##*=}"
    done
fi
echo "ardour $format: all checks passed"
