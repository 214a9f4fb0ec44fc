// DictProtocol.h -- the text forms of the DICT protocol (RFC 2229) that do
// not depend on a connection: splitting a command line into its words,
// quoting a word for a status line, dot-stuffing a text body, and making
// database names out of dictionary names.
// Everything here is a pure function of its arguments.
#pragma once
#include <string>
#include <vector>

// The longest command line a client may send, CR LF included.
inline constexpr size_t kDictMaxLine = 1024;

// Splits a command line (without its CR LF) into words: runs of characters
// other than space and tab, or text in double or single quotes. A backslash
// takes the next character literally, inside quotes and outside. Returns
// false for an unterminated quote or a backslash at the end of the line.
bool SplitDictCommand(const std::string& line, std::vector<std::string>& words);

// s in double quotes, with '"' and '\' escaped by a backslash.
std::string DictQuote(const std::string& s);

// text as a text body: lines end with CR LF, a line beginning with '.' gets
// a second '.', and the body ends with the line "." (CR LF included). A
// final line end of text is not doubled; CR LF, LF and CR all end lines.
std::string DictTextBody(const std::string& text);

// True when name can stand as a database name: 1 to 64 characters of
// letters, digits, '_', '-' and '.', not beginning with '-' or '.'.
bool IsDictDatabaseName(const std::string& name);

// Database names for dictionaries, in order: the short name when it is a
// valid name, else the folder or file name reduced to the name alphabet
// ("db" when nothing is left), each made unique within the list by "-2",
// "-3", ... Names compare without regard to ASCII case.
std::vector<std::string> MakeDictDatabaseNames(const std::vector<std::string>& shortNames,
                                               const std::vector<std::string>& fallbackNames);
