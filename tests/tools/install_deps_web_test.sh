#!/usr/bin/env bash
# tools/install-deps --web on a system whose apt has no source entries (a folder of its own): as a
# user without root it says what to run, the source entries with it, and changes nothing; as root it
# mirrors debian.sources as deb-src once, and a second run, with everything there, does nothing.
set -euo pipefail
script=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
mkdir -p "$fake/bin" "$fake/etc/sources.list.d"
for tool in bash grep sed tee cat; do ln -s "$(command -v $tool)" "$fake/bin/$tool"; done
cat > "$fake/etc/sources.list.d/debian.sources" <<'SOURCES'
Types: deb
URIs: http://archive.invalid/debian
Suites: bookworm
Components: main
SOURCES
# Whether the packages are installed is the test's choice; apt-get records what it is asked.
printf '#!%s\ncat "%s/status"\n' "$(command -v bash)" "$fake" > "$fake/bin/dpkg-query"
printf '#!%s\ncat "%s/uid"\n' "$(command -v bash)" "$fake" > "$fake/bin/id"
printf '#!%s\n[ "$1" = indextargets ] && { echo Packages; exit 0; }\necho "$*" >> "%s/apt.log"\n' \
  "$(command -v bash)" "$fake" > "$fake/bin/apt-get"
chmod +x "$fake"/bin/dpkg-query "$fake"/bin/id "$fake"/bin/apt-get
entries="$fake/etc/sources.list.d/road-rot-deb-src.sources"

run() { # uid, package status
  echo "$1" > "$fake/uid"
  echo "$2" > "$fake/status"
  rm -f "$fake/apt.log"
  set +e
  out=$(PATH="$fake/bin" ROADROT_APT_ETC="$fake/etc" "$(command -v bash)" "$script" --web </dev/null 2>&1)
  status=$?
  set -e
}
fail() { echo "FAIL: $1"; echo "--- output:"; echo "$out"; exit 1; }

run 1000 "deinstall ok config-files"
[ "$status" -eq 1 ] || fail "without root: exit status $status, not 1"
[ -e "$entries" ] && fail "without root: wrote the source entries"
[ -e "$fake/apt.log" ] && fail "without root: ran apt-get"
grep -q "Types: deb-src/' $fake/etc/sources.list.d/debian.sources > $entries && apt-get update" <<<"$out" ||
  fail "without root: does not say how to add the source entries"
[ "$(grep -c "emscripten" <<<"$out")" -eq 1 ] || fail "without root: the compiler is not named once"

run 0 "install ok installed"
[ "$status" -eq 0 ] || fail "as root: exit status $status"
grep -qx "Types: deb-src" "$entries" || fail "as root: the entries are not deb-src"
grep -qx "URIs: http://archive.invalid/debian" "$entries" || fail "as root: the entries lost their archive"
grep -qx "update -qq" "$fake/apt.log" || fail "as root: apt-get update was not run after adding them"
grep -q "install" "$fake/apt.log" && fail "as root: installed packages that were there"

run 0 "install ok installed"
[ "$status" -eq 0 ] || fail "again: exit status $status"
[ -n "$out" ] && fail "again: said something"
[ -e "$fake/apt.log" ] && fail "again: ran apt-get"
[ "$(grep -c "^Types:" "$entries")" -eq 1 ] || fail "again: the entries were added twice"
echo "ok"
