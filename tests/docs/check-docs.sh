#!/usr/bin/env bash
# Checks that the documentation a user reads agrees with the project:
#   - every relative link and picture path in README.md and docs/ resolves;
#   - every option zela-align --help names appears in docs/zela-align.md;
#   - the documentation zela-align --help points to is the page the manual page names, and one
#     the package installs (it lays docs/ out under /usr/share/doc/zela/ as in the repository);
#   - the README's two commands are the ones .ci/run runs, in the same order;
#   - CHANGELOG.md lists the Debian changelog's versions, in its order, with its dates.
# usage: check-docs.sh <repository root> <zela-align>
set -euo pipefail

root=$1
align=$2
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

cd "$root"

echo "== relative links and pictures"
while IFS= read -r page; do
    folder=$(dirname "$page")
    # Markdown links and pictures ](target) and HTML src="target", outside fenced code.
    while IFS= read -r target; do
        target=${target%%#*}
        [ -z "$target" ] && continue
        case $target in http://*|https://*|mailto:*) continue ;; esac
        [ -e "$folder/$target" ] || fail "$page links to $target, which does not exist"
    done < <(awk '/^```/ { code = !code; next } !code' "$page" \
                 | grep -oE '\]\([^) ]+\)|src="[^"]+"' | sed -E 's/^\]\(//; s/\)$//; s/^src="//; s/"$//')
done < <(find README.md docs -name '*.md' | sort)

echo "== zela-align options in docs/zela-align.md"
options=$("$align" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || fail "zela-align --help names no option"
for option in $options; do
    grep -qF -- "\`$option" docs/zela-align.md || fail "docs/zela-align.md does not describe $option"
done

echo "== the documentation zela-align --help points to"
installed_docs=/usr/share/doc/zela/
pointed=$("$align" --help | sed -n 's/^Full documentation: //p')
page=${pointed#"$installed_docs"}
if [ "$page" = "$pointed" ] || [ ! -f "$page" ]; then
    fail "zela-align --help points to '$pointed', not a page of this repository under $installed_docs"
elif ! grep -qF "PATTERN \"$(basename "$page")\"" cmake/ZelaPackage.cmake; then
    fail "zela-align --help points to $pointed, which cmake/ZelaPackage.cmake does not install"
fi
grep -qF -- "$pointed" packaging/zela-align.1 || fail "zela-align --help points to '$pointed', which packaging/zela-align.1 does not name"

echo "== the README's two commands and .ci/run"
# The first code block under "## Two commands": one command per line.
readme_commands=$(awk '/^## Two commands/ { section = 1; next } /^## / { section = 0 }
                       section && /^```/ { if (code) exit; code = 1; next } section && code { print $1 }' README.md)
ci_commands=$(grep -oE '^(exec )?bash scripts/[a-z-]+\.sh' .ci/run | awk '{ print $NF }')
[ -n "$readme_commands" ] || fail "README.md has no commands under \"Two commands\""
[ "$readme_commands" = "$ci_commands" ] \
    || fail "README.md's commands ($(echo $readme_commands)) are not the ones .ci/run runs ($(echo $ci_commands))"

echo "== CHANGELOG.md and packaging/changelog"
debian=$(awk '/^[a-z0-9.+-]+ \(/ { version = $2; gsub(/[()]/, "", version) }
              /^ -- / { sub(/^.*>  /, ""); print version "|" $0 }' packaging/changelog \
         | while IFS='|' read -r version when; do echo "$version $(date -u -d "$when" +%F)"; done)
keep=$(grep -oE '^## \[[^]]+\] - [0-9]{4}-[0-9]{2}-[0-9]{2}' CHANGELOG.md | sed -E 's/^## \[([^]]+)\] - /\1 /')
[ -n "$debian" ] || fail "packaging/changelog has no entry"
[ "$keep" = "$debian" ] \
    || fail "CHANGELOG.md's versions and dates ($(echo $keep)) differ from packaging/changelog's ($(echo $debian))"

[ "$failures" -eq 0 ] || exit 1
echo "the documentation agrees with the project"
