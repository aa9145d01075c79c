#!/usr/bin/env bash
# tools/install-deps on a machine that lacks packages, as a user without root or sudo: it must say
# once what is missing and what to run, install nothing, and fail.
set -euo pipefail
script=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
for tool in bash grep; do ln -s "$(command -v $tool)" "$fake/$tool"; done
printf '#!%s\necho "deinstall ok config-files"\n' "$(command -v bash)" > "$fake/dpkg-query"
printf '#!%s\necho 1000\n' "$(command -v bash)" > "$fake/id"
printf '#!%s\necho apt-get ran >&2; exit 3\n' "$(command -v bash)" > "$fake/apt-get"
chmod +x "$fake"/dpkg-query "$fake"/id "$fake"/apt-get
set +e
out=$(PATH="$fake" "$(command -v bash)" "$script" </dev/null 2>&1)
status=$?
set -e
fail() { echo "FAIL: $1"; echo "--- output:"; echo "$out"; exit 1; }
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
grep -q "road-rot: installing" <<<"$out" && fail "says it is installing"
grep -q "apt-get ran" <<<"$out" && fail "ran apt-get"
[ "$(grep -c "libsqlite3-dev" <<<"$out")" -eq 1 ] || fail "the list is not given once (in the command to run)"
grep -q "run as root:" <<<"$out" || fail "does not say that it takes root"
grep -q "apt-get update && apt-get install --no-install-recommends .*libsqlite3-dev" <<<"$out" ||
  fail "does not say what to run"
echo "ok"
