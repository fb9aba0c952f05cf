#!/usr/bin/env bash
# A Latin-1 view of a literal that holds Turkish letters is another text: the source is UTF-8, so
# QLatin1String("Çek") is five Latin-1 characters and equals no QString "Çek". Such comparisons
# silently never matched (a test oracle, demo data). Lists every QLatin1String, QLatin1StringView
# or QLatin1Char literal with a byte above 127 in the sources (argument: the source folder).
set -euo pipefail
cd "$1"
found=$(grep -rnP --include='*.cpp' --include='*.h' \
  'QLatin1(String|StringView|Char)\s*\(\s*(["'"'"'])[^"'"'"']*[^\x00-\x7F]' \
  app bench downloads fuzz identity orders platform remote server signin tests widgets || true)
if [ -n "$found" ]; then
  echo "Latin-1 literals with non-ASCII bytes (use u\"...\" or QStringLiteral):"
  echo "$found"
  exit 1
fi
echo "no Latin-1 literal holds a non-ASCII byte"
