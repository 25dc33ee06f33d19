#!/usr/bin/env bash
# Checks programs for the release hardening: full RELRO (a GNU_RELRO segment and binding at start),
# stack canaries and, for an optimised build, the checked libc calls of _FORTIFY_SOURCE.
# Usage: check-hardening.sh BUILD_TYPE PROGRAM...
set -euo pipefail
build_type=$1
shift
fortify=1
[ "$build_type" = Debug ] && fortify=0
failed=0
for program in "$@"; do
  # Whole outputs first: grep -q on a pipe would end readelf early and fail the pipe.
  segments=$(readelf -lW "$program")
  dynamic=$(readelf -dW "$program")
  symbols=$(readelf -W --dyn-syms "$program")
  problems=()
  grep -q 'GNU_RELRO' <<<"$segments" || problems+=("no GNU_RELRO segment (-z relro)")
  grep -Eq '\(BIND_NOW\)|\(FLAGS_1\).*NOW' <<<"$dynamic" || problems+=("symbols not bound at start (-z now)")
  grep -q ' __stack_chk_fail' <<<"$symbols" || problems+=("no stack protector")
  if [ $fortify = 1 ] && ! grep -Eq ' __[a-z0-9_]+_chk(@|$)' <<<"$(grep -v __stack_chk_fail <<<"$symbols")"; then
    problems+=("no fortified libc call (-D_FORTIFY_SOURCE=2)")
  fi
  if [ ${#problems[@]} -gt 0 ]; then
    failed=1
    for p in "${problems[@]}"; do echo "$program: $p"; done
  else
    echo "$program: hardened"
  fi
done
exit $failed
