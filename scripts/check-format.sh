#!/usr/bin/env bash
# Fails, naming the files, when a C++ source or header of the tree is not formatted by the
# root .clang-format. Run `bash scripts/check-format.sh --fix` to format them in place.
# The output of clang-format differs between major versions: the tree is formatted with
# Debian's clang-format 14, the version scripts/setup-deps.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."

tool=clang-format-14
command -v "$tool" >/dev/null || tool=clang-format
files=()
while IFS= read -r -d '' f; do files+=("$f"); done < <(git ls-files -z '*.cpp' '*.h')

if [ "${1:-}" = "--fix" ]; then
    "$tool" -i "${files[@]}"
    exit 0
fi
bad=()
for f in "${files[@]}"; do
    "$tool" --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -ne 0 ]; then
    echo "Not formatted with the root .clang-format ($("$tool" --version | head -1)):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    echo "Run: bash scripts/check-format.sh --fix" >&2
    exit 1
fi
echo "Format check: ${#files[@]} C++ files formatted."
