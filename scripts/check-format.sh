#!/usr/bin/env bash
# Fails when a source file is not laid out as .clang-format says (Debian's clang-format).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' \
  | xargs clang-format --dry-run --Werror
