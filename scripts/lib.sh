# Shared helpers for the scripts in this folder; sourced, never run on its own.
# shellcheck shell=bash

GAME_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck disable=SC2034 # used by the scripts that source this file
GAME_JOBS=${JOBS:-$(nproc)}

# True when running under continuous integration (CI=true or CI=1).
game_in_ci() {
  case "${CI:-}" in
    true | TRUE | True | 1 | yes) return 0 ;;
    *) return 1 ;;
  esac
}

game_log() { printf '==> %s\n' "$*"; }
game_die() { printf 'error: %s\n' "$*" >&2; exit 1; }

# Build folder for a variant: game_build_dir SANITIZE(0|1) RELEASE(0|1)
#   normal: build/   sanitizers: build-asan/   release: build-release/   both: build-asan-release/
game_build_dir() {
  local dir=build
  if [ "$1" = 1 ]; then dir="$dir-asan"; fi
  if [ "$2" = 1 ]; then dir="$dir-release"; fi
  printf '%s/%s\n' "$GAME_ROOT" "$dir"
}

# Runtime options for the AddressSanitizer + UndefinedBehaviorSanitizer build.
# The leak checker's tracking of dynamic TLS crashes at exit now and then ("Tracer caught signal 11") on the
# thread-local blocks of the GL driver SDL loads at run time, depending only on the process's start-up layout
# (the length of its arguments is enough). Without it leaks are still found; the driver's blocks just go unscanned.
game_sanitizer_env() {
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
}
