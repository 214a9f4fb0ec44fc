// DictdConf.h -- the parts of a dictd configuration file that `quillex
// dictd --conf` uses: the database sections (data, index, name, info) and
// the access section (allow and deny lines), with the address check they
// describe, through the files it includes. Everything else (global
// settings, filters, virtual and plugin databases, users, site) is reported
// by file and line and skipped. Plain values; nothing kept between calls.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct DICTD_CONF_DATABASE
{
    std::string szName;    // the section's database name
    std::string szData;    // data file (.dict or .dict.dz)
    std::string szIndex;   // index file
    std::string szShort;   // "name": the description SHOW DB gives; empty: the database's own
    std::string szInfo;    // "info": the text SHOW INFO gives; empty: the database's own
    int nLine = 0;
    std::string szWhere;   // "FILE:LINE" of the section (FILE: an included one, maybe)
};

struct DICTD_ACCESS_RULE
{
    bool bAllow = true;
    std::string szPattern;   // address with * and ?, a range a:b, or a/bits
    int nLine = 0;
};

struct DICTD_CONF
{
    std::vector<DICTD_CONF_DATABASE> databases;
    std::vector<DICTD_ACCESS_RULE> access;
    std::vector<std::string> messages;   // "FILE:LINE: text"
};

// Reads the text of a file's "include": true and *pText set when it can.
using DICTD_CONF_READER = std::function<bool(const std::string& path, std::string* pText)>;

// Reads the text of a configuration file named szFile (for the messages),
// following its "include" lines through read (none: each is reported).
// A database section without index or data is reported and left out.
DICTD_CONF ParseDictdConf(const std::string& text, const std::string& szFile, const DICTD_CONF_READER& read = {});

// Whether a client at address (IPv4 or IPv6 text) may connect: the first
// rule whose pattern matches it decides; with rules and none matching, it
// may not; with no rules at all, it may.
bool DictdAccessAllows(const std::vector<DICTD_ACCESS_RULE>& rules, const std::string& address);
