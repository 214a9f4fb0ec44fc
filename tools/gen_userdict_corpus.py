#!/usr/bin/env python3
"""Writes the small user dictionaries of tests/data/userdict/ (the replay
corpus of fuzz/fuzz_CSQLIO.cpp) with Python's sqlite3 module, using the
tables of a user dictionary and 512-byte pages to keep the files small.
Usage: tools/gen_userdict_corpus.py [output folder]"""
import os
import sqlite3
import sys

SCHEMA = [
    "create table book (\tid\tINTEGER\tprimary key autoincrement,\tidkey\tVARCHAR(32),\tno\tVARCHAR(255),"
    "\theadword\tVARCHAR(255),\tmeaning\tTEXT,\tphonetic\tVARCHAR(255),\tkeyword\t VARCHAR(255) COLLATE NOCASE,"
    "\tkana\t VARCHAR(255) COLLATE NOCASE,\tlevel\tINTEGER);",
    "create index book_keyword_idkey on book(idkey);",
    "create index book_keyword_idx on book(keyword COLLATE NOCASE);",
    "create index book_kana_idx on book(kana COLLATE NOCASE);",
    "create table altinfo (\tid\t\tINTEGER,\tattribute\tINTEGER,\tno\t\tVARCHAR(255),\tbody\t\tTEXT);",
    "create table altindex (\tid\t\tINTEGER,\tattribute\tINTEGER,\ttag\t\tVARCHAR(255) COLLATE NOCASE,"
    "\tkeyword\t\tVARCHAR(255) COLLATE NOCASE);",
    "create index altindex_keyword_idx on altindex(keyword COLLATE NOCASE,attribute);",
    "create table link (\tid\t\tINTEGER,\tattribute\tINTEGER,\trelid\t\tINTEGER,\tseq\t\tINTEGER,"
    "\tcomment\t\tVARCHAR(255));",
    "create table bookinfo (\tisbn\t\tCHAR(13),\tccode\t\tCHAR(4),\tbooktitle\tVARCHAR(255),"
    "\tbooksubtitle\tVARCHAR(255),\tedition\t\tVARCHAR(255),\tseriestitle\tVARCHAR(255),"
    "\tbookauthor\tVARCHAR(255),\tpubdate\tCHAR(8),\tpublisher\tVARCHAR(255),\tbookcode\tVARCHAR(255),"
    "\tfilename\tVARCHAR(255),\tcompression\tINTEGER,\tcrypt\t\tINTEGER,\tbookno\t\tINTEGER,"
    "\tindexmask\tINTEGER,\tcontenttype\tINTEGER);",
]


def header(title, indexmask, contenttype, filename=""):
    return ("", "", title, "", "", "", "", "", "", "", filename, 0, 0, 12345, indexmask, contenttype)


def create(path, head, entries=(), links=(), with_header=True, encoding="UTF-8"):
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("pragma page_size=512")
    db.execute("pragma encoding='%s'" % encoding)
    for sql in SCHEMA:
        db.execute(sql)
    if with_header:
        db.execute("insert into bookinfo values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", head)
    for (headword, meaning, keyword, kana, idkey, level, rows) in entries:
        cur = db.execute("insert into book(idkey,no,headword,meaning,phonetic,keyword,kana,level) "
                         "values (?,?,?,?,?,?,?,?)", (idkey, "", headword, meaning, "", keyword, kana, level))
        for (attribute, word) in rows:
            db.execute("insert into altindex(id,attribute,tag,keyword) values (?,?,?,?)",
                       (cur.lastrowid, attribute, "", word))
    for link in links:
        db.execute("insert into link(id,attribute,relid,seq,comment) values (?,?,?,?,?)", link)
    db.commit()
    db.close()


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "tests", "data", "userdict")
    os.makedirs(out, exist_ok=True)
    words = [
        ("apple", "a fruit", "", "", "A-001", 3, [(1, "apple"), (4, "elppa"), (16, "apple")]),
        ("the quick-brown fox", "jumps", "", "", "", 0, [(1, "the quick-brown fox"), (16, "quick"), (16, "brown")]),
        ("\u5409\u91ce\u5bb6", "\u725b\u4e3c", "", "\u3088\u3057\u306e\u3084", "K-1", 1,
         [(1, "\u5409\u91ce\u5bb6"), (1, "\u3088\u3057\u306e\u3084")]),
        ("O'Brien", "100% _quoted_", "", "", "", 0, [(1, "O'Brien")]),
    ]
    create(os.path.join(out, "empty.EBD"), header("(no title)", 0, 0))
    create(os.path.join(out, "words.EBD"), header("Words", 1 | 4 | 16, 0), words, [(1, 1, 2, 1, "see also"), (2, 1, 1, 1, "")])
    create(os.path.join(out, "columns.EBD"), header("Columns", 0, 1),
           [("banana", "yellow", "banana", "", "", 2, []), ("cherry", "red", "cherry", "", "", 0, [])],
           encoding="UTF-16le")
    create(os.path.join(out, "dsl-index.dsl.ebd"), header("DSL", 1, 4, "dict.dsl:utf-8"),
           [("word", "[0:42]\r\n", "", "", "", 0, [(1, "word")])])
    create(os.path.join(out, "no-header.EBD"), header("", 0, 0), words[:1], with_header=False)
    with open(os.path.join(out, "words.EBD"), "rb") as f:
        data = f.read()
    with open(os.path.join(out, "truncated.EBD"), "wb") as f:
        f.write(data[:len(data) // 2])
    with open(os.path.join(out, "not-sqlite.EBD"), "wb") as f:
        f.write(b"[User Dictionary]\r\nengine\t\t= SQLite3\r\n")


if __name__ == "__main__":
    main()
