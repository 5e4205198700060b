#!/usr/bin/env bash
# Builds the client examples of the documentation against installed headers
# and a library: the first block of "//   " lines in each header's leading
# comment, and each ```cpp block of the README that follows a line
# "<!-- client example -->". Each example becomes the body of a function of
# its own (a PrinterVrelHandle named handle in scope, which an example may
# declare anew), compiled with the
# headers of the package and linked with the library, so an example that
# leaves out a declaration, or calls what the library does not export, fails.
# Usage: compile-examples.sh INCLUDE_DIR README WORK_DIR [LINK_FLAGS...]
set -euo pipefail
include_dir=$1
readme=$2
work=$3
shift 3
mkdir -p "$work"
rm -f "$work"/example-*.cpp "$work"/example-*.o

prelude() {
  echo '#include <sys/resource.h>'
  echo '#include <chrono>'
  echo '#include <cstdint>'
  echo '#include <cstdio>'
  echo '#include <cstring>'
  echo '#include <list>'
  echo '#include <string>'
  echo '#include <thread>'
  echo '#include <vector>'
  for h in "$include_dir"/zvtlhost/*.h; do
    echo "#include <zvtlhost/$(basename "$h")>"
  done
}

names=()
emit() {  # name, body file
  local name=$1 body=$2
  [ -s "$body" ] || return 0
  {
    prelude
    echo "void example_$name(PrinterVrelHandle& handle) {"
    echo "    (void)handle;"
    echo "    {"
    cat "$body"
    echo "    }"
    echo "}"
  } >"$work/example-$name.cpp"
  names+=("$name")
}

for h in "$include_dir"/zvtlhost/*.h; do
  name=$(basename "$h" .h)
  # The first run of "//   " lines before the include guard.
  awk '
    /^#/ { exit }
    /^\/\/   / { print substr($0, 3); inside = 1; next }
    inside { exit }
  ' "$h" >"$work/body"
  emit "$name" "$work/body"
done

n=0
while IFS= read -r -d '' block; do
  n=$((n + 1))
  printf '%s' "$block" >"$work/body"
  emit "readme_$n" "$work/body"
done < <(awk '
  /^<!-- client example -->$/ { marked = 1; next }
  marked && /^```cpp$/ { inside = 1; marked = 0; next }
  inside && /^```$/ { inside = 0; printf "%c", 0; next }
  inside { print; next }
  { marked = 0 }
' "$readme")

{
  echo '#include <zvtlhost/PrinterVrelHandle.h>'
  for name in "${names[@]}"; do
    echo "void example_$name(PrinterVrelHandle& handle);"
  done
  echo 'int main() {'
  echo '    // Linked, never run: the examples talk to printers.'
  for name in "${names[@]}"; do
    echo "    void (*volatile $name)(PrinterVrelHandle&) = &example_$name;"
    echo "    (void)$name;"
  done
  echo '    return 0;'
  echo '}'
} >"$work/examples-main.cpp"

objects=()
for name in "${names[@]}"; do
  if ! g++ -std=c++17 -Wall -Wextra -Werror -Wno-unused-variable -Wno-unused-but-set-variable -Wno-unused-parameter -I"$include_dir" \
      -c "$work/example-$name.cpp" -o "$work/example-$name.o" 2>"$work/errors"; then
    echo "the example of $name does not build:"
    cat "$work/errors"
    exit 1
  fi
  objects+=("$work/example-$name.o")
done
g++ -std=c++17 -Wall -Werror -I"$include_dir" "$work/examples-main.cpp" "${objects[@]}" "$@" -o "$work/examples"
[ ${#names[@]} -gt 0 ] || { echo "no examples found"; exit 1; }
echo "examples: ${#names[@]} build (${names[*]})"
