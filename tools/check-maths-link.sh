#!/usr/bin/env bash
# Fails when BINARY takes a maths function from the system's libm that is not exact by IEEE 754 (sinf,
# powf…: their last bit differs between C libraries), instead of the portable set linked into it
# (cmake/PortableMaths.cmake), or when the physics' shared libraries (Debian's Bullet) bind one to libm. The
# other libraries it loads (sound, SQLite) never reach the game's state.
#   tools/check-maths-link.sh BINARY
set -euo pipefail
binary=$1
# Exact, or correctly rounded by the standard, on every platform: these may come from libm.
exact='sqrtf?|fabsf?|fmodf?|floorf?|ceilf?|truncf?|roundf?|l?lroundf?|l?lrintf?|rintf?|nearbyintf?|copysignf?'
exact+='|scalbnf?|ldexpf?|frexpf?|modff?|fminf?|fmaxf?|fdimf?|nextafterf?|remainderf?|remquof?|ilogbf?|logbf?'
libm=$(ldd "$binary" | awk '$1 ~ /^libm\.so/ { print $3 }')
status=0
if [ -n "$libm" ]; then
  offered=$(nm -D --defined-only "$libm" | awk '{ sub(/@.*/, "", $3); print $3 }' | sort -u)
  taken=$(nm -D --undefined-only "$binary" | awk '{ sub(/@.*/, "", $2); print $2 }' | sort -u)
  inexact=$(comm -12 <(echo "$offered") <(echo "$taken") | grep -vxE "$exact" || true)
  if [ -n "$inexact" ]; then
    echo "$binary takes from $libm:" $inexact >&2
    status=1
  fi
  # Bound at start, every symbol at once, so that the loader names each binding.
  bound=$(LD_BIND_NOW=1 LD_DEBUG=bindings "$binary" --version 2>&1 >/dev/null |
    sed -n "s#.*binding file \([^ ]*/lib\(Bullet\|LinearMath\)[^ ]*\) .* to [^ ]*/libm\.so[^ ]* .*symbol \`\([^']*\)'.*#\1 \3#p" |
    grep -vE " ($exact)\$" || true)
  if [ -n "$bound" ]; then
    printf 'bound to %s instead of %s:\n%s\n' "$libm" "$binary" "$bound" >&2
    status=1
  fi
fi
[ $status -eq 0 ] && echo "$binary: every inexact maths function is its own"
exit $status
