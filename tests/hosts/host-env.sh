# Shared by the real-host tests (sourced): skipping, a private HOME and a private JACK server.
# Every process started here is stopped by its id when the test ends.

skipped=77   # the tests' SKIP_RETURN_CODE

fail() { echo "FAILED: $*" >&2; exit 1; }

# skip <reason>: a host that cannot run skips the test, unless ZELA_REQUIRE_HOSTS is set (test.sh
# sets it: it has installed the hosts, so a host that cannot run there is a failure).
skip() {
    [ -z "${ZELA_REQUIRE_HOSTS:-}" ] || fail "$*"
    echo "SKIPPED: $*"
    exit "$skipped"
}

# require_tools <tool>...: skips the test when a host is not installed (scripts/test.sh installs them).
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" > /dev/null || skip "$tool is not installed"
    done
}

# A scratch folder that is also HOME, so no host reads or writes the user's settings.
work=$(mktemp -d)
export HOME=$work/home
mkdir -p "$HOME"
started=()
cleanup() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2> /dev/null || true
    done
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# remember <pid>: stops the process when the test ends.
remember() { started+=("$1"); }

# start_jack: a JACK server of the test's own, dummy driver, 48 kHz, 512-sample periods. It runs
# synchronously (-S) and waits up to 2 s for a client (-t): on a busy machine a late cycle is then
# only late, not played with the previous cycle's buffers.
start_jack() {
    export JACK_DEFAULT_SERVER=zela-test-$$
    jackd -S -t 2000 -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 > "$work/jackd.log" 2>&1 &
    remember $!
    local i
    for i in $(seq 100); do
        jack_lsp > /dev/null 2>&1 && return 0
        sleep 0.1
    done
    cat "$work/jackd.log"
    skip "the JACK server with the dummy driver did not start"
}

# wait_for_port <port>: waits up to 20 s for a JACK port to appear.
wait_for_port() {
    local i
    for i in $(seq 200); do
        jack_lsp 2> /dev/null | grep -qx "$1" && return 0
        sleep 0.1
    done
    fail "no JACK port $1"
}

# The audio cases every host plays: a name, the parameters set (by parameter id, in the
# parameter's own units), then the track's lag beyond the latency the host sees and its polarity
# (or the gain itself). The phase stage at the ends of its ranges (hosts that set VST3 parameters
# by their normalised value then agree on the value whatever the range's curve): a second-order
# all-pass at 2 kHz, Q 0.5, at 48 kHz, whose impulse response peaks at its second sample, -0.631.
# The A/B switch plays the original, without the delay, polarity and phase set beside it.
audio_cases=(
    "plain||0 +"
    "delay|delay=1|48 +"
    "polarity|polarity=1|0 -"
    "phase|phase=1 phaseFreq=2000 phaseOrder=1 phaseQ=0.5|1 -0.631"
    "original|delay=1 polarity=1 phase=1 original=1|0 +"
)

# published_parameters <dsp.ttl>: one "id<TAB>label<TAB>minimum<TAB>maximum" line for every
# parameter the plug-in publishes in its LV2 description (the same parameters in every format).
published_parameters() {
    awk '/^plug:[A-Za-z0-9_]+$/ { id = substr($0, 6); parameter = 0; label = ""; next }
         id && /a lv2:Parameter/ { parameter = 1 }
         id && /rdfs:label/ && label == "" { match($0, /"[^"]*"/); label = substr($0, RSTART + 1, RLENGTH - 2) }
         id && /lv2:minimum/ { minimum = $2 }
         id && /lv2:maximum/ { maximum = $2 }
         id && /\.$/ { if (parameter) printf "%s\t%s\t%s\t%s\n", id, label, minimum, maximum; id = "" }' "$1"
}

# check_cases_cover <published ids, one a line>: every published parameter has an audio case.
check_cases_cover() {
    local row set=""
    for row in "${audio_cases[@]}"; do
        IFS='|' read -r _ controls _ <<< "$row"
        for control in $controls; do
            set+="${control%%=*}"$'\n'
        done
    done
    local untested
    untested=$(comm -23 <(sort -u <<< "$1") <(sort -u <<< "$set" | grep .))
    [ -z "$untested" ] || fail "no audio check for the published parameter(s): $untested"
}

# expect_match <what> <"lag gain"> <lag> <sign>: the lag exactly and a gain within 10 % of +1 or
# -1 for the sign + or -; for the sign 0 (the signal must be absent), a gain below 0.1; for a
# number, a gain within 0.05 of it.
expect_match() {
    local what=$1 lag gain
    read -r lag gain <<< "$2"
    echo "$what: lag $lag, gain $gain"
    case $4 in
        0) awk -v g="$gain" 'BEGIN { exit !(g < 0.1 && g > -0.1) }' || fail "$what: expected no signal, found gain $gain" ;;
        +) awk -v g="$gain" 'BEGIN { exit !(g > 0.9 && g < 1.1) }' || fail "$what: expected gain near +1, found $gain" ;;
        -) awk -v g="$gain" 'BEGIN { exit !(g < -0.9 && g > -1.1) }' || fail "$what: expected gain near -1, found $gain" ;;
        *) awk -v g="$gain" -v e="$4" 'BEGIN { exit !(g - e < 0.05 && e - g < 0.05) }' || fail "$what: expected gain near $4, found $gain" ;;
    esac
    [ "$4" = 0 ] || [ "$lag" -eq "$3" ] || fail "$what: expected lag $3, found $lag"
}
