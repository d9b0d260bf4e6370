# Shared by the bench scripts. The machine may be shared: figures are medians over alternating runs, shown
# with their spread. BENCH_CPUS=LIST pins the timed processes to those CPUs (taskset's list).

# pinned COMMAND…: runs it on BENCH_CPUS when set.
pinned() {
  if [ -n "${BENCH_CPUS:-}" ]; then taskset -c "$BENCH_CPUS" "$@"; else "$@"; fi
}

# median FILE: the median of the first column.
median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# spread FILE FORMAT: "median (lowest–highest)" of the first column, each number printed with FORMAT.
spread() {
  local m
  m=$(median "$1")
  sort -g "$1" | awk -v m="$m" -v f="$2" 'NR == 1 { low = $1 } { high = $1 }
    END { printf f " (" f "–" f ")", m, low, high }'
}
