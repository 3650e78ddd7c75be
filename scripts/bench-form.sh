#!/usr/bin/env bash
# Native, in-process: reading both form descriptions (with the stored skin) against copying their bytes, and a
# full repaint of the main window against a memcpy of its pixels, and a repaint of one button's rectangle against
# a copy of its pixels, as paired ratios. Asserts nothing.
#
# The repaint copies about 2 MB through a 1 MB second-level cache, so its ratio depends on where the buffers
# land in physical memory, which changes from one process to the next (2.2 to 2.5 times apart for one build).
# The benchmark therefore runs in RUNS processes (default 5) and prints, beside each run's figures, the median
# of the runs' median ratios.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh" native -- form_bench >/dev/null
runs=${RUNS:-5}
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for ((run = 1; run <= runs; run++)); do
  echo "-- run $run of $runs"
  "$root/build/native/form_bench" "${REPETITIONS:-201}" | tee -a "$out"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
# Each section's title line ends in "(N pairs, warm):"; its ratio line follows two lines later.
awk -v runs="$runs" '
  / pairs, warm\):$/ { title = $0; sub(/ \([0-9]+ pairs, warm\):$/, "", title); next }
  /^  ratio / && title != "" { ratios[title] = ratios[title] " " $NF; if (!(title in order)) { order[title] = ++n; names[n] = title } title = "" }
  END {
    print "median over " runs " runs of each run'\''s median ratio:"
    for (i = 1; i <= n; ++i) {
      m = split(ratios[names[i]], v, " ")
      for (j = 1; j <= m; ++j) { sub(/x$/, "", v[j]); v[j] += 0 }
      for (j = 1; j <= m; ++j) for (k = j + 1; k <= m; ++k) if (v[k] < v[j]) { t = v[j]; v[j] = v[k]; v[k] = t }
      line = ""
      for (j = 1; j <= m; ++j) line = line sprintf(" %.2f", v[j])
      printf "  %-100s %.2fx   (runs:%s)\n", names[i], v[int((m + 1) / 2)], line
    }
  }' "$out"
