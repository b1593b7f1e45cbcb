#!/usr/bin/env bash
# Packs the build folder as a Debian package, holds it to lintian (no error, no warning), installs
# it with apt-get, uses what it installed (the VST3 and LV2 from the system folders through
# zela-probe, /usr/bin/zela-align on the example pair, the manual page, the documentation, whose
# every relative link and picture must resolve inside /usr/share/doc/zela, and the page
# zela-align --help points to), purges it, and checks that no file of the package is left behind.
# The package is purged on every way out, also when a check fails.
# usage: install-roundtrip.sh <build folder> <zela-probe> <examples folder>
set -euo pipefail

build=$1
probe=$2
examples=$3
skipped=77   # the test's SKIP_RETURN_CODE

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: installing the package needs root (CI runs as root)"
    exit "$skipped"
fi

fail() { echo "FAILED: $*" >&2; exit 1; }

apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q "$@"; }

purge() { apt_get purge zela > /dev/null || echo "purging zela failed" >&2; }

(cd "$build" && cpack -G DEB > cpack.log) || { cat "$build/cpack.log"; fail "cpack"; }
deb=$(ls -t "$build"/zela_*_amd64.deb | head -n 1)   # the one just packed

echo "== lintian"
command -v lintian > /dev/null || fail "lintian is not installed (scripts/deps.sh installs it)"
lintian --fail-on error,warning "$deb" || fail "lintian reports an error or a warning on $deb"

trap purge EXIT
apt_get install "$deb" > apt-install.log || { cat apt-install.log; fail "apt-get install $deb"; }

echo "== zela-probe on the installed plug-ins"
# lilv warns about every other bundle of the system folder on stderr: shown only on a failure.
"$probe" --vst3 /usr/lib/vst3/ZELA.vst3 --lv2 /usr/lib/lv2 > probe.log 2> probe-errors.log \
    || { cat probe.log probe-errors.log; fail "zela-probe could not load the installed plug-ins"; }
cat probe.log
[ "$(grep -c '^  name: *ZELA .*by Orvalcanto$' probe.log)" -eq 2 ] || fail "both formats should load as ZELA"

echo "== /usr/bin/zela-align on the example pair"
line=$(cd "$examples" && /usr/bin/zela-align --reference kick_in.wav kick_out.wav)
echo "$line"
# The outside microphone hears the kick 23.4 samples (0.49 ms at 48 kHz) later, inverted.
[[ $line =~ ^kick_out\.wav:\ −0\.(4[7-9]|50)\ ms\ .*\ Ø\ inverted\ .*\ high\ confidence$ ]] \
    || fail "zela-align's line for the example pair"

echo "== the manual page"
[ "$(man -w zela-align)" = /usr/share/man/man1/zela-align.1.gz ] || fail "man -w zela-align"

echo "== the documentation"
doc=/usr/share/doc/zela
for page in README.md CHANGELOG.md docs/user-guide.md docs/zela-align.md; do
    [ -f "$doc/$page" ] || fail "$doc/$page is not installed"
done
# Every relative link and picture of every installed page (Markdown ](target) and HTML src="target",
# outside fenced code, as tests/docs/check-docs.sh reads them) names a file installed under $doc.
while IFS= read -r page; do
    while IFS= read -r target; do
        target=${target%%#*}
        [ -z "$target" ] && continue
        case $target in http://*|https://*|mailto:*) continue ;; esac
        resolved=$(realpath -m "$(dirname "$page")/$target")
        case $resolved in
            "$doc"/*) [ -e "$resolved" ] || fail "the installed $page links to $target, which is not installed" ;;
            *) fail "the installed $page links to $target, outside $doc" ;;
        esac
    done < <(awk '/^```/ { code = !code; next } !code' "$page" \
                 | grep -oE '\]\([^) ]+\)|src="[^"]+"' | sed -E 's/^\]\(//; s/\)$//; s/^src="//; s/"$//')
done < <(find "$doc" -name '*.md' | sort)
pointed=$(/usr/bin/zela-align --help | sed -n 's/^Full documentation: //p')
[ -n "$pointed" ] && [ -f "$pointed" ] || fail "zela-align --help points to '$pointed', which the package does not install"

trap - EXIT
purge
echo "== files left after the purge"
left=0
while read -r path; do
    if [ -e "$path" ] || [ -L "$path" ]; then
        echo "left behind: $path" >&2
        left=1
    fi
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./|/|')
[ "$left" -eq 0 ] || fail "the purge left files of the package"
echo "installed, used and purged cleanly"
