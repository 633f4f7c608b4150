#!/usr/bin/env bash
# Times Corvane, Halvine, Quorley and Dulmire on a large generated EPD file
# against the bare line copy (bench/line_copy.cpp: read in 256 KiB blocks,
# find each LF, write the line ended CR LF through a 256 KiB buffer), the
# least work a program writing their format must do, and shows their memory
# stays flat when the input shrinks sixteenfold. Two plain copies of the file,
# cat and dd through a 256 KiB buffer, are timed beside them for scale.
#
# Usage: bench/run.sh [build-dir] [size-bytes] [rounds]
#        defaults: build 1073741824 5; the build folder should be Release.
#
# Each round runs a program, the line copy, cat and dd, in the reverse order
# every other round, so the per-round ratios hold on a noisy machine. Every
# run gets a fresh empty folder next to the input (same filesystem), whose
# outputs are checked and then deleted, so the disk holds the input plus one
# run's outputs at a time. Progress goes to stderr, results to stdout.
#
# Every run starts from the same page cache state: after a sync (no dirty
# pages of the run before to write out) the input is read once. Without that
# read, timings flip between two speeds: right after a run that wrote and
# deleted 1 GiB, a plain copy took about twice as long as after one that
# only read.
set -euo pipefail

build=${1:-build}
size=${2:-1073741824}
rounds=${3:-5}
programs=(Corvane Halvine Quorley Dulmire)

die() {
    echo "run.sh: $*" >&2
    exit 1
}

[[ $size =~ ^[0-9]+$ ]] && ((size >= 1048576)) || die "size must be a number of bytes, at least 1048576"
[[ $rounds =~ ^[1-9][0-9]*$ ]] || die "rounds must be a positive number"
[[ -f $build/CMakeCache.txt ]] || die "$build is not a configured CMake build folder"
# An empty build type counts too: the top CMakeLists.txt then picks Release.
grep -Eq '^CMAKE_BUILD_TYPE:[A-Z]*=(Release)?$' "$build/CMakeCache.txt" ||
    echo "run.sh: warning: $build is not a Release build, timings will mislead" >&2

cmake --build "$build" --target epd_gen measure line_copy "${programs[@]}" >&2

build=$(cd "$build" && pwd) # absolute, since every run starts in another folder
gen=$build/bench/epd_gen
measure=$build/bench/measure
line_copy=$build/bench/line_copy
for name in "${programs[@]}"; do
    [[ -x $build/$name ]] || die "$build/$name not found"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/epd-bench.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
trap 'exit 130' INT TERM # exit through the EXIT trap, which cleans up

# Input plus the largest output set (about the input's size, a bit more as
# LF ends become CR LF), with some room to spare.
avail_kib=$(df -k --output=avail "$work" | tail -n 1)
need_kib=$((size / 1024 * 22 / 10 + 65536))
((avail_kib >= need_kib)) || die "need about $((need_kib / 1024)) MiB free in $work, have $((avail_kib / 1024))"

input=$work/in.epd
run_dir=$work/run

# ---------------------------------------------------------------- functions

# "12.345678" seconds -> microseconds (measure prints six decimals).
to_us() { echo $((10#${1%.*} * 1000000 + 10#${1#*.})); }

# microseconds -> "12.346"
fmt_seconds() {
    local ms=$((($1 + 500) / 1000))
    printf '%d.%03d' $((ms / 1000)) $((ms % 1000))
}

# KiB -> "3.2" MiB
fmt_mib() {
    local tenths=$((($1 * 10 + 512) / 1024))
    printf '%d.%d' $((tenths / 10)) $((tenths % 10))
}

# hundredths -> "5.69"
fmt_ratio() { printf '%d.%02d' $(($1 / 100)) $(($1 % 100)); }

median() {
    local sorted count
    mapfile -t sorted < <(printf '%s\n' "$@" | sort -n)
    count=${#sorted[@]}
    if ((count % 2)); then
        echo "${sorted[count / 2]}"
    else
        echo $(((sorted[count / 2 - 1] + sorted[count / 2]) / 2))
    fi
}

# Total LF bytes of the given files; every line the programs write ends in
# CR LF, so wc -l counts them exactly.
count_lines() {
    local total=0 file
    for file; do
        [[ -f $file ]] || die "missing output ${file#"$work"/}"
        total=$((total + $(wc -l <"$file")))
    done
    echo "$total"
}

check_outputs() {
    local name=$1 dir=$2 lines
    case $name in
    Corvane)
        # An entry is an LF, then three lines ended CR LF: four LF bytes.
        lines=$(count_lines "$dir/manifest-ep")
        ((lines % 4 == 0)) || die "Corvane: manifest-ep has $lines LF bytes, not whole entries of 4"
        lines=$(count_lines "$dir/outEP.epd")
        ((lines == input_lines)) || die "Corvane: outEP.epd has $lines lines, input $input_lines"
        ;;
    Halvine)
        lines=$(count_lines "$dir/outTP.epd" "$dir/excludeTP.epd")
        ((lines == input_lines)) || die "Halvine: outTP + excludeTP have $lines lines, input $input_lines"
        ;;
    Quorley)
        lines=$(count_lines "$dir/outPD.epd" "$dir/excludePD.epd")
        ((lines > 0 && lines <= input_lines)) || die "Quorley: outPD + excludePD have $lines lines, input $input_lines"
        ;;
    Dulmire)
        lines=$(count_lines "$dir"/pt{1..5}.txt)
        ((lines == input_lines)) || die "Dulmire: pt1..pt5 have $lines lines, input $input_lines"
        ;;
    esac
}

# Runs one program (or "copy", "cat", "dd") on the input in a fresh empty
# folder, checks the result, removes the folder, and leaves the figures in
# run_us, run_kib.
timed_run() {
    local name=$1 result status wall lines
    mkdir "$run_dir"
    # Start every run with no dirty pages left by the one before, which the
    # kernel would otherwise write out on this run's time, and with the input
    # just read, whatever the run before did to the page cache.
    sync
    cat "$input" >/dev/null
    case $name in
    copy) result=$("$measure" "$run_dir" "$line_copy" "$input" out) ;;
    cat) result=$("$measure" "$run_dir" sh -c 'cat "$1" > out' sh "$input") ;;
    # cat may hand the copy to the kernel (copy_file_range) and never touch
    # the bytes; dd reads and writes them through its own buffer, as the
    # programs must.
    dd) result=$("$measure" "$run_dir" dd if="$input" of=out bs=256K status=none) ;;
    Quorley) result=$("$measure" "$run_dir" "$build/Quorley" "$input" 2) ;; # smallest difference allowed
    Dulmire) result=$("$measure" "$run_dir" "$build/Dulmire" "$input" 5) ;;
    *) result=$("$measure" "$run_dir" "$build/$name" "$input") ;;
    esac
    read -r status wall run_kib <<<"$result"
    ((status == 0)) || die "$name ended with status $status"
    case $name in
    copy)
        lines=$(count_lines "$run_dir/out")
        ((lines == input_lf_lines)) || die "line copy: out has $lines lines, input $input_lf_lines"
        ;;
    cat | dd) ;;
    *) check_outputs "$name" "$run_dir" ;;
    esac
    rm -rf -- "$run_dir"
    run_us=$(to_us "$wall")
}

# ---------------------------------------------------------------- full size

echo "generating $size bytes in $work" >&2
input_lines=$("$gen" "$input" "$size")
echo "input: $(stat -c %s "$input") bytes, $input_lines lines; $rounds rounds" >&2
# The line copy ends lines at LF only, and ends a last line that has none.
input_lf_lines=$(wc -l <"$input")
# (The substitution drops a final LF, so it is empty exactly when there is one.)
if [[ -n $(tail -c 1 "$input") ]]; then input_lf_lines=$((input_lf_lines + 1)); fi

# p / q in hundredths, rounded
ratio() { echo $((($1 * 100 + $2 / 2) / ($2 > 0 ? $2 : 1))); }

# The smallest of a set of microsecond figures.
smallest() { printf '%s\n' "$@" | sort -n | head -n 1; }

declare -A prog_median ratio_median best_ratio dd_ratio_median peak_kib
all_copy_us=() all_cat_us=() all_dd_us=()
for name in "${programs[@]}"; do
    prog_us=() copy_us=() ratios=() dd_ratios=() peak=0
    for ((round = 1; round <= rounds; round++)); do
        if ((round % 2)); then order=("$name" copy cat dd); else order=(dd cat copy "$name"); fi
        for run in "${order[@]}"; do
            timed_run "$run"
            case $run in
            copy) l=$run_us ;;
            cat) c=$run_us ;;
            dd) d=$run_us ;;
            *) p=$run_us kib=$run_kib ;;
            esac
        done
        prog_us+=("$p")
        copy_us+=("$l")
        all_copy_us+=("$l")
        all_cat_us+=("$c")
        all_dd_us+=("$d")
        ratios+=("$(ratio "$p" "$l")")
        dd_ratios+=("$(ratio "$p" "$d")")
        if ((kib > peak)); then peak=$kib; fi
        echo "$name round $round: $(fmt_seconds "$p") s, copy $(fmt_seconds "$l") s," \
            "cat $(fmt_seconds "$c") s, dd $(fmt_seconds "$d") s" >&2
    done
    prog_median[$name]=$(median "${prog_us[@]}")
    ratio_median[$name]=$(median "${ratios[@]}")
    # On a machine whose speed drifts from run to run, the fastest runs are
    # the least disturbed: their ratio is the steadier figure.
    best_ratio[$name]=$(ratio "$(smallest "${prog_us[@]}")" "$(smallest "${copy_us[@]}")")
    dd_ratio_median[$name]=$(median "${dd_ratios[@]}")
    peak_kib[$name]=$peak
done

# ---------------------------------------------------------------- 1/16 size

small=$((size / 16))
rm -f -- "$input"
echo "generating $small bytes" >&2
input_lines=$("$gen" "$input" "$small")
declare -A small_kib
for name in "${programs[@]}"; do
    timed_run "$name"
    small_kib[$name]=$run_kib
done

# ---------------------------------------------------------------- report

echo
echo "input $size bytes, $rounds rounds; line copy median $(fmt_seconds "$(median "${all_copy_us[@]}")") s," \
    "cat median $(fmt_seconds "$(median "${all_cat_us[@]}")") s, dd median $(fmt_seconds "$(median "${all_dd_us[@]}")") s"
echo
printf '%-8s %10s %15s %13s %13s %14s %18s\n' program median-s "ratio-to-copy" "best-to-copy" "ratio-to-dd" \
    "peak-RSS-MiB" "RSS-MiB-at-1/16"
for name in "${programs[@]}"; do
    printf '%-8s %10s %15s %13s %13s %14s %18s\n' "$name" "$(fmt_seconds "${prog_median[$name]}")" \
        "$(fmt_ratio "${ratio_median[$name]}")" "$(fmt_ratio "${best_ratio[$name]}")" \
        "$(fmt_ratio "${dd_ratio_median[$name]}")" "$(fmt_mib "${peak_kib[$name]}")" "$(fmt_mib "${small_kib[$name]}")"
done
