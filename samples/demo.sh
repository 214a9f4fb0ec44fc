#!/usr/bin/env bash
# demo.sh -- what `./run.sh demo` shows with the sample books that the build
# writes beside the tool (samples/books, by samples/MakeSamples.cpp): the
# dictionaries of a group found by scanning, the group file written and read
# back, a search and one of its hits, entries read from their addresses, and
# an EBZip round trip of a book's text file.
set -euo pipefail
tool=${1:-build/release/quillex}
books=${2:-$(dirname "$tool")/samples/books}
[ -d "$books" ] || { echo "demo: no sample books at $books (build the qx_make_samples target)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== version"
"$tool" --version

echo
echo "== dictionaries found below the sample books (number, kind, short name, name, file)"
"$tool" list --dicts "$books" --data "$work/data"

echo
echo "== the same group read back from the group file it was saved to"
"$tool" list --group "$work/data/TAVOLET.grp"

echo
echo "== entries of every sample book whose text holds \"animal\" (a scan of the text)"
"$tool" search --dicts "$books" --all --method fulltext animal

echo
echo "== the second of them"
"$tool" show --dicts "$books" --all --method fulltext --hit 1 animal

echo
echo "== the entries of ANIMALS from the start of its text (page 2), as HTML"
"$tool" text --dicts "$books" --next 2 0 2 0

echo
echo "== the first entry of WORDS as the decoder's tagged text"
"$tool" text --dicts "$books" --raw 2 2 0

echo
echo "== EBZip: compress a text file at level 2, check it, restore it"
cp "$books/QXDEMO/ANIMALS/DATA/HONMON" "$work/HONMON"
"$tool" compress --level 2 --out "$work/z" "$work/HONMON"
"$tool" zinfo "$work/HONMON" "$work/z/HONMON.ebz"
"$tool" zcheck "$work/z/HONMON.ebz"
"$tool" uncompress --out "$work/back" "$work/z/HONMON.ebz"
cmp "$work/HONMON" "$work/back/HONMON.org" && echo "restored file is identical"

glossary=${3:-$(dirname "$tool")/samples/glossary}
if [ -d "$glossary" ]; then
  gdata="$work/glossary-data"
  echo
  echo "== the project's glossary in every format the engine reads (samples/glossary)"
  "$tool" dsl index "$glossary/dsl/glossary.dsl"
  "$tool" list --dicts "$glossary" --data "$gdata"

  echo
  echo "== \"gaiji\" looked up in every one of them (exact search)"
  "$tool" search --dicts "$glossary" --data "$gdata" --all --method exact gaiji

  echo
  echo "== its entry in the EPWING book: a link, and two gaiji of the book's own font"
  echo "   (é named by the book's GLOSSARY.map, the quill drawn from the font: [?] here)"
  "$tool" show --dicts "$glossary" --data "$gdata" --all --method exact --hit 1 gaiji

  echo
  echo "== the same word looked up by its reading in kana"
  "$tool" search --dicts "$glossary" --data "$gdata" --all --method exact がいじ

  echo
  echo "== to read them in a browser: ./run.sh serve   (the web viewer at http://127.0.0.1:8080/)"
fi
