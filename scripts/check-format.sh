#!/usr/bin/env bash
# Checks that every C and C++ source of ours (all but the generated schema
# headers in generated/ and the build trees) is as clang-format and
# .clang-format would write it. Each misformatted place is reported as
# "FILE:LINE:COLUMN: error: code should be clang-formatted"; the exit status
# is 1 when there is one. `clang-format -i FILE` mends a file.
#
# Usage: check-format.sh [ROOT]   (ROOT: the source tree, default: this one)
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2
command -v clang-format >/dev/null || { echo "format: clang-format is not installed" >&2; exit 2; }

# Files git knows of (new ones included, ignored ones not) in a checkout;
# else every source below the root.
list_sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard -- '*.h' '*.hpp' '*.c' '*.cc' '*.cpp' \
      ':!:generated/*'
  else
    find . \( -path ./generated -o -path ./build -o -path './build-*' -o -path ./.git \) -prune -o \
      -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' \) -print0
  fi
}

# Deleted but not yet committed files are listed by git and skipped here.

files=()
while IFS= read -r -d '' file; do
  [ -f "$file" ] && files+=("$file")
done < <(list_sources)
count=${#files[@]}
if [ "$count" -eq 0 ]; then
  echo "format: no sources found under $root" >&2
  exit 2
fi
if printf '%s\0' "${files[@]}" | xargs -0 -P "${ZVTL_JOBS:-$(nproc)}" -n 50 clang-format --dry-run -Werror; then
  echo "format: $count files ok"
  exit 0
fi
echo "format: misformatted files above (mend with clang-format -i)"
exit 1
