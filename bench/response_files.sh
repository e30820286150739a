#!/bin/sh
# Time and peak memory of the largest response files: a three-way calculation
# on a grid of 999,997 points (1.001 Hz to 1e100 Hz at 10,000 per decade), as
# .json and as .csv. Usage: bench/response_files.sh [crossover-calc] [folder]
set -eu
calc=${1:-build/bin/crossover-calc}
folder=${2:-${TMPDIR:-/tmp}}
for extension in json csv; do
    file="$folder/response-bench.$extension"
    /usr/bin/time -f "$extension: %e s, peak %M KB" "$calc" --bands 3 --woofer 8 --midrange 8 --tweeter 6 \
        --lower 500 --upper 4000 --decimal-separator . --from 1.001 --to 1e100 --points-per-decade 10000 \
        --response "$file" >/dev/null
    echo "$extension: $(wc -c <"$file") bytes"
    rm -f "$file"
done
