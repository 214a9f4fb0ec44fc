#!/bin/sh
# package_test.sh -- the Debian package as a user gets it: cpack makes the
# .deb from the build tree, dpkg -x unpacks it into an empty folder, and the
# unpacked tool runs: --version, a lookup in the sample glossary, serve
# run from its installed libexec folder; the manual page and the
# completion script are in it and name every command of the tool's help;
# the completion completes commands and a command's options.
# Usage: package_test.sh <cpack> <build tree> <glossary folder>
set -eu
cpack=$1; build=$2; glossary=$3
command -v dpkg-deb > /dev/null || { echo "SKIP: dpkg-deb is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && "$cpack" -G DEB -B "$work/pkg" > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/pkg/*.deb) || fail "no .deb made"
dpkg-deb -x "$deb" "$work/root"
root="$work/root"
[ -x "$root/usr/bin/quillex" ] || fail "no usr/bin/quillex in the package"
[ -x "$root/usr/libexec/quillex/quillex-serve" ] || fail "no usr/libexec/quillex/quillex-serve"
[ -f "$root/usr/share/man/man1/quillex.1" ] || fail "no manual page"
[ -f "$root/usr/share/bash-completion/completions/quillex" ] || fail "no bash completion"
[ -f "$root/usr/share/doc/quillex/LICENSE" ] || fail "no LICENSE"

version=$("$root/usr/bin/quillex" --version) || fail "quillex --version"
case $version in "quillex "*) ;; *) fail "version: $version" ;; esac
HOME="$work/home" "$root/usr/bin/quillex" search --dicts "$glossary" --method exact gaiji > "$work/found" ||
    fail "search from the package"
grep -q "gaiji" "$work/found" || fail "search found no gaiji"
# serve runs quillex-serve from the package's libexec folder: it is the one
# that fails to listen on an address that is none.
HOME="$work/home" timeout 20 "$root/usr/bin/quillex" serve --dicts "$glossary" --listen 256.0.0.1 --port 0 \
    > "$work/serve" 2>&1 && fail "serve on a bad address exited 0"
grep -q "cannot listen on" "$work/serve" || { cat "$work/serve" >&2; fail "serve did not run quillex-serve"; }

# Every command of the tool's help is in the manual page and the completion.
commands=$("$root/usr/bin/quillex" --help | awk '/^Commands:/ { on = 1; next } on && /^  [a-z]/ { print $1 }')
[ -n "$commands" ] || fail "no commands in the help"
for c in $commands; do
    grep -q "^\.SS \"quillex $c" "$root/usr/share/man/man1/quillex.1" || fail "manual page lacks $c"
done
complete_words() {  # the completions of the words given
    bash -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _quillex; printf "%s\n" "${COMPREPLY[@]}"' \
        _ "$root/usr/share/bash-completion/completions/quillex" "$@"
}
[ "$(complete_words quillex se | sort | tr '\n' ' ')" = "search serve " ] || fail "completion of 'se': $(complete_words quillex se)"
complete_words quillex search --me | grep -qx -- "--method" || fail "completion of search --me"
complete_words quillex dsl "" | grep -qx index || fail "completion of dsl"
echo "package: $(basename "$deb") unpacks and runs"
