#!/usr/bin/env bash
# Builds Vexadrome and its tests with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as
# errors, and runs every test but the soak runs. Any report fails the test that caused it: the
# test programs and the game binary the scenario tests spawn stop at the first report with exit
# code 86 (no test expects that code; 1 and 2 are the game's own failures), and leaks are checked
# at every exit. Leaks in system libraries we do not own are listed, with the reason, in
# scripts/sanitize.supp; ours are fixed, never listed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build/sanitize"
# The benchmarks are built by the normal test build; they are not run here.
"$here/scripts/setup.sh" "$build" -DVX_WERROR=ON -DVX_SANITIZE=ON -DVX_BUILD_BENCH=OFF

# Mesa's EGL and its software driver are loaded by SDL and unloaded again when the window closes,
# before the leak check at exit: what they keep for the life of the process then shows as leaks
# in an unknown module that no suppression can name. Loaded up front they stay, and their globals
# still reach those blocks. (ASan's check that it is loaded first has to allow these two.)
preload=()
for lib in /usr/lib/x86_64-linux-gnu/libEGL.so.1 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so; do
  [ -e "$lib" ] && preload+=("$lib")
done
export LD_PRELOAD="${preload[*]}${LD_PRELOAD:+ $LD_PRELOAD}"

common="exitcode=86:print_stacktrace=1:print_suppressions=0"
export ASAN_OPTIONS="$common:verify_asan_link_order=0:halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1"
export UBSAN_OPTIONS="$common:halt_on_error=1"
export LSAN_OPTIONS="$common:suppressions=$here/scripts/sanitize.supp"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" -LE soak "$@"
