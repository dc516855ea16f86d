#!/usr/bin/env bash
# Installs the build into a temporary prefix, makes the prefix read-only and
# starts the installed program offscreen as a user who cannot write it (the
# user "nobody" when run as root). The bank must appear in that user's data
# folder with the shipped questions, and a second launch must hand over to
# the first and end at once, leaving the bank as it was, also after the first
# was killed.
#   installed_program_test.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
work=$(mktemp -d)
chmod 755 "$work"
first_pid=
cleanup() {
  [ -n "$first_pid" ] && kill -9 "$first_pid" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

prefix=$work/prefix
home=$work/home
cmake --install "$build" --prefix "$prefix" >/dev/null
chmod -R a-w "$prefix"
# The session's runtime folder holds the program's lock and socket.
tmp=$work/tmp
runtime=$work/runtime
mkdir -p "$home" "$tmp" "$runtime"
chmod 700 "$runtime"

if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$home" "$tmp" "$runtime"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
else
  as_user=()
fi
user_env=(env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen TMPDIR="$tmp" XDG_RUNTIME_DIR="$runtime")
run() { "${as_user[@]}" "${user_env[@]}" "$@"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# The shipped bank's questions, as the installed bank tool reads them: the
# commands that only read work on a bank the user cannot write, and write
# nothing.
shipped=$prefix/share/orvalin/faq.db
shipped_sum=$(sha256sum "$shipped")
run "$prefix/bin/orvalin-bank" dump "$shipped" >"$work/shipped.txt" ||
  fail "orvalin-bank dump on the read-only bank: $(cat "$work/shipped.txt")"
expected=$(wc -l <"$work/shipped.txt")
[ "$expected" -gt 0 ] || fail "the installed default bank holds no questions"
first_question=$(head -n 1 "$work/shipped.txt" | cut -d+ -f1)
found=$(run "$prefix/bin/orvalin-bank" find --limit 1 "$shipped" "$first_question") ||
  fail "orvalin-bank find on the read-only bank: $found"
[ -n "$found" ] || fail "orvalin-bank find found nothing on the read-only bank"
[ "$(sha256sum "$shipped")" = "$shipped_sum" ] || fail "a command that only reads changed the bank"

run "$prefix/bin/orvalin" --version | grep -qx "Orvalin [0-9.]*" || fail "--version"
run "$prefix/bin/orvalin" --help | grep -q -- "--lookup" || fail "--help"
run "$prefix/bin/orvalin-bank" --help | grep -q "dump" || fail "orvalin-bank --help"

out=$(run "$prefix/bin/orvalin" --check) || fail "--check ended with an error: $out"
bank=$home/.local/share/Orvalin/faq.db
echo "$out" | grep -qxF "题库：$bank" || fail "bank not in the user's data folder: $out"
echo "$out" | grep -qF "目前该题库中存有题目：${expected}条" || fail "question count: $out"
[ -w "$bank" ] || [ "$(id -u)" -eq 0 ] || fail "the user's bank cannot be written"

# One program per bank.
# Started directly (not through a function) so that $! is the program itself.
"${as_user[@]}" "${user_env[@]}" "$prefix/bin/orvalin" >"$work/first.log" 2>&1 &
first_pid=$!
for _ in $(seq 300); do
  compgen -G "$runtime/orvalin-*.lock" >/dev/null && break
  sleep 0.1
done
compgen -G "$runtime/orvalin-*.lock" >/dev/null || fail "the first program took no lock: $(cat "$work/first.log")"
run timeout 60 "$prefix/bin/orvalin" || fail "a second launch did not end with status 0"
# The first has answered, so its start-up is done: from now on the bank rests.
before=$(sha256sum "$bank")
run timeout 60 "$prefix/bin/orvalin" || fail "a third launch did not end with status 0"
run timeout 60 "$prefix/bin/orvalin" --lookup || fail "orvalin --lookup did not hand over"
out=$(run timeout 60 "$prefix/bin/orvalin" --check 2>&1) && fail "--check opened a bank in use: $out"
echo "$out" | grep -qF "另一个 Orvalin 正在使用题库" || fail "--check beside a running program: $out"
kill -0 "$first_pid" || fail "the first program ended"
[ "$(sha256sum "$bank")" = "$before" ] || fail "a second launch touched the bank"

# A program killed outright leaves its lock behind; the next start runs.
kill -9 "$first_pid"
wait "$first_pid" 2>/dev/null || true
first_pid=
out=$(run timeout 60 "$prefix/bin/orvalin" --check) || fail "start after a killed program: $out"
echo "$out" | grep -qF "目前该题库中存有题目：${expected}条" || fail "question count after a kill: $out"
# A start that fails says so: never the count label's placeholder.
broken=$work/broken-home
mkdir -p "$broken/.local/share/Orvalin"
head -c 8192 /dev/urandom >"$broken/.local/share/Orvalin/faq.db"
[ "$(id -u)" -eq 0 ] && chown -R nobody "$broken"
out=$("${as_user[@]}" "${user_env[@]}" HOME="$broken" timeout 60 "$prefix/bin/orvalin" --check 2>&1) &&
  fail "--check on a damaged bank ended with status 0: $out"
echo "$out" | grep -qF "题库没有打开" || fail "--check on a damaged bank: $out"
echo "$out" | grep -qF "LabNum" && fail "--check printed the count label's placeholder: $out"
# A copy of the program in a folder of its own that the user may write, its
# bank read-only: the program works on the user's own copy of that bank.
portable=$work/portable
home2=$work/home2
cp -a "$prefix" "$portable"
chmod -R u+w "$portable"
cp "$shipped" "$portable/bin/faq.db"
mkdir -p "$home2"
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody "$portable" "$home2"
fi
chmod a-w "$portable/bin/faq.db"
portable_sum=$(sha256sum "$portable/bin/faq.db")
out=$("${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$home2" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
        TMPDIR="$tmp" XDG_RUNTIME_DIR="$runtime" "$portable/bin/orvalin" --check 2>&1) ||
  fail "--check beside a read-only bank: $out"
echo "$out" | grep -qxF "题库：$home2/.local/share/Orvalin/faq.db" || fail "read-only bank not copied: $out"
echo "$out" | grep -qF "目前该题库中存有题目：${expected}条" || fail "question count of the copy: $out"
[ "$(sha256sum "$portable/bin/faq.db")" = "$portable_sum" ] || fail "the read-only bank was changed"
echo "installed program: ok ($expected questions)"
