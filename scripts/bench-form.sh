#!/usr/bin/env bash
# Native, in-process: reading both form descriptions (with the stored skin) against copying their bytes, and a
# full repaint of the main window against a memcpy of its pixels, and a repaint of one button's rectangle against
# a copy of its pixels, as paired ratios. Asserts nothing.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh" native -- form_bench >/dev/null
"$root/build/native/form_bench" "${REPETITIONS:-201}"
