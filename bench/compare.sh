#!/usr/bin/env bash
# Whole-process timing of two workloads through `lorvane run` against the
# same programs in python3 at module level:
#   for      a for loop summing 1 to 1,000,000 into a variable
#   recurse  f(n) = n + f(n - 1), f(1) = 1, called 2000 times with 500
# Each program runs REPS times (default 5); the best wall-clock time counts.
# Prints both times and the ratio lorvane/python per workload.
#
# Usage: bench/compare.sh [LORVANE_BINARY]   (default build-release/cli/lorvane)
set -euo pipefail

lorvane="${1:-build-release/cli/lorvane}"
reps="${REPS:-5}"
[ -x "$lorvane" ] || { echo "compare.sh: no lorvane binary at $lorvane" >&2; exit 2; }
command -v python3 >/dev/null || { echo "compare.sh: python3 not found" >&2; exit 2; }
# The interpreter itself, not a launcher in front of it (a version manager's
# shim would add its own start-up to every python run).
python="$(python3 -c 'import sys; print(sys.executable)')"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/for.lv" <<'LV'
var s, i: Integer;
begin
  s := 0;
  for i := 1 to 1000000 do s := s + i;
  result := s;
end
LV
cat >"$work/for.py" <<'PY'
s = 0
for i in range(1, 1000001):
    s = s + i
print(s)
PY
cat >"$work/recurse.lv" <<'LV'
function f(n: Integer): Integer;
begin
  if n = 1 then result := 1 else result := n + f(n - 1);
end;
var k, s: Integer;
begin
  for k := 1 to 2000 do s := f(500);
  result := s;
end
LV
cat >"$work/recurse.py" <<'PY'
def f(n):
    if n == 1:
        return 1
    return n + f(n - 1)
for k in range(2000):
    s = f(500)
print(s)
PY

# best_ns EXPECTED COMMAND...: runs the command REPS times, checks its
# output, prints the best time in nanoseconds.
best_ns() {
  local expected="$1"; shift
  local best="" start end out
  for _ in $(seq "$reps"); do
    start=$(date +%s%N)
    out="$("$@")"
    end=$(date +%s%N)
    if [ "$out" != "$expected" ]; then
      echo "compare.sh: $* printed '$out', expected '$expected'" >&2
      exit 1
    fi
    local t=$((end - start))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}

printf '%-9s %12s %12s %8s\n' workload lorvane_ms python_ms ratio
for w in for recurse; do
  case $w in
    for) expected=500000500000 ;;
    recurse) expected=125250 ;;
  esac
  l=$(best_ns "$expected" "$lorvane" run "$work/$w.lv")
  p=$(best_ns "$expected" "$python" "$work/$w.py")
  awk -v w="$w" -v l="$l" -v p="$p" \
    'BEGIN { printf "%-9s %12.1f %12.1f %8.2f\n", w, l / 1e6, p / 1e6, l / p }'
done
