# Marks the audio input ports of one port group of a JUCE-generated LV2 description (dsp.ttl) as
# sidechain inputs and names them after the group: "<name> 1", "<name> 2", ... JUCE's generator
# names every input "Audio In N" and flags none as a sidechain, so hosts offered the reference as
# plain inputs 3 and 4. Port symbols stay as JUCE wrote them, so saved sessions still connect.
#
# usage: awk -v group=<group symbol> -v name=<port name> -f lv2-sidechain-ports.awk dsp.ttl
# Each port is a blank node "[ ... ]" of the lv2:port list; a port block is rewritten as a whole
# once its end is seen, because its name comes before its group.

function flush(    i, text) {
    text = ""
    for (i = 1; i <= n; ++i)
        text = text block[i] "\n"
    if (text ~ ("pg:group plug:" group " ;") && text ~ /lv2:InputPort , lv2:AudioPort/) {
        ++count
        sub(/lv2:name "[^"]*"/, "lv2:name \"" name " " count "\"", text)
        sub(/\n[^\n]*pg:group/, "\n\t\tlv2:portProperty lv2:isSideChain ;&", text)
    }
    printf "%s", text
    n = 0
}

/\[$/ { flush() }          # a new port block starts on this line
{ block[++n] = $0 }
END { flush() }
