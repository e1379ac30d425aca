#!/bin/sh
# The table that ends `make bench`: one line per figure the benchmarks reported (bench/BenchSupport.h
# Bench::Report writes them tab-separated into the file given), aligned, with a last line that
# counts the failed ones.
table=$1
if [ ! -s "$table" ]; then
    echo "no benchmark reported a figure"
    exit 0
fi
awk -F '\t' '
    { for (i = 1; i <= 5; i++) { cell[NR, i] = $i; if (length($i) > width[i]) width[i] = length($i) } rows = NR
      if ($5 == "FAIL") failed++ }
    END {
        split("benchmark|size|figure|target|pass", head, "|")
        for (i = 1; i <= 5; i++) if (length(head[i]) > width[i]) width[i] = length(head[i])
        line = ""; rule = ""
        for (i = 1; i <= 5; i++) {
            line = line sprintf(i == 1 ? "%-*s" : "  %*s", width[i], head[i])
            r = ""; for (k = 0; k < width[i]; k++) r = r "-"; rule = rule (i == 1 ? "" : "  ") r
        }
        print ""; print line; print rule
        for (n = 1; n <= rows; n++) {
            line = ""
            for (i = 1; i <= 5; i++) line = line sprintf(i == 1 ? "%-*s" : "  %*s", width[i], cell[n, i])
            print line
        }
        printf "%d figures, %d missed their target\n", rows, failed
    }' "$table"
