// InfoCommands.cpp -- the diagnostic commands of the quillex tool, each on
// one dictionary DICT of the group, numbered as list numbers it (--dicts,
// --dict, --group; without them the group search opens: that of --data,
// else the default places):
//   info DICT           the information dump of the dictionary's structure
//   hexdump DICT BLOCK  the bytes of one 2048-byte block of its file
//   menu DICT           the book's menu page
//   copyright DICT      the copyright notice (books), description (MDict) or
//                       name (StarDict)
// menu and copyright print plain text as show does, or the HTML with --html.
// The engine ends the dump lines with CR LF; the tool prints plain line ends.
// The engine dumps only a dictionary that is open, so the tool opens it.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BookOptions.h"
#include "CCommandTable.h"
#include "CliArgs.h"
#include "Commands.h"
#include "EntryText.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace {

constexpr unsigned kMaxDict = 1000000;

enum class INFO_KIND
{
    Info,
    HexDump,
    Menu,
    Copyright,
};

struct INFO_OPTIONS
{
    INFO_KIND kind = INFO_KIND::Info;
    const char* szCmd = "";
    BOOK_OPTIONS books;
    bool bHtml = false;                   // menu, copyright --html
    std::vector<std::string> operands;    // DICT [BLOCK]
};

std::string PlainLineEnds(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            if (i + 1 < s.size() && s[i + 1] == '\n')
                continue;
            out += '\n';
        } else {
            out += s[i];
        }
    }
    return out;
}

std::u16string Query(const INFO_OPTIONS& opt, Quillex::Dictionary& d, int nDict, unsigned nBlock)
{
    switch (opt.kind) {
    case INFO_KIND::Info:
        return d.DumpInfo(nDict);
    case INFO_KIND::HexDump:
        return d.HexDump(nDict, int(nBlock));
    case INFO_KIND::Menu:
        return d.GetMenu(nDict);
    case INFO_KIND::Copyright:
        return d.GetCopyright(nDict);
    }
    return std::u16string();
}

int RunInfo(const INFO_OPTIONS& opt)
{
    const bool bSearchGroup = !NamesDictionaries(opt.books);
    if (int status = CheckBookOptions(opt.books); status != kExitOk)
        return status;
    const bool bBlock = opt.kind == INFO_KIND::HexDump;
    const std::vector<std::string>& a = opt.operands;
    unsigned nDict = 0, nBlock = 0;
    if (a.size() != (bBlock ? 2u : 1u) || !ParseNumber(a[0], kMaxDict, nDict) ||
        (bBlock && (!ParseNumber(a[1], 0x7FFFFFFFu, nBlock) || nBlock == 0)))
        return UsageError(std::string(opt.szCmd) +
                          (bBlock ? " needs DICT BLOCK: numbers, block from 1" : " needs DICT: a number"));
    CScratchFolder scratch;
    Quillex::Dictionary d;
    const int n = OpenNumberedGroup(opt.books, scratch, d);
    if (n <= 0) {
        CloseGroup(d, bSearchGroup);
        return kExitFailed;
    }
    if (int(nDict) >= n) {
        std::fprintf(stderr, "quillex: no dictionary %u (the group has %d)\n", nDict, n);
        CloseGroup(d, bSearchGroup);
        return kExitFailed;
    }
    // The dumps read only a dictionary that is open: open it first.
    d.HaveSearchMethod(int(nDict), 0);
    const std::string text = Utf16ToUtf8(Query(opt, d, int(nDict), nBlock));
    CloseGroup(d, bSearchGroup);
    if (text.empty()) {
        std::fprintf(stderr, "quillex: dictionary %u has no %s\n", nDict,
                     bBlock ? "such block" : opt.kind == INFO_KIND::Info ? "information" : opt.szCmd);
        return kExitFailed;
    }
    if (opt.kind == INFO_KIND::Menu || opt.kind == INFO_KIND::Copyright)
        std::printf("%s\n", opt.bHtml ? text.c_str() : HtmlToText(text).c_str());
    else
        std::fputs(PlainLineEnds(text).c_str(), stdout);
    return kExitOk;
}

void AddOne(CCommandTable& table, INFO_KIND kind, const char* szName, const char* szHelp, const char* szOperands)
{
    auto opt = std::make_shared<INFO_OPTIONS>();
    opt->kind = kind;
    opt->szCmd = szName;
    CLI::App& cmd = table.Add(szName, szHelp, [opt] { return RunInfo(*opt); });
    AddBookOptions(cmd, opt->books);
    if (kind == INFO_KIND::Menu || kind == INFO_KIND::Copyright)
        cmd.add_flag("--html", opt->bHtml, "the page as HTML instead of text")->disable_flag_override();
    cmd.add_option("OPERANDS", opt->operands, szOperands)->type_name(szOperands);
}

}  // namespace

void AddInfoCommands(CCommandTable& table)
{
    AddOne(table, INFO_KIND::Info, "info", "describe the structure of dictionary DICT of the group", "DICT");
    AddOne(table, INFO_KIND::HexDump, "hexdump", "show block BLOCK of the file of dictionary DICT in hexadecimal",
           "DICT BLOCK");
    AddOne(table, INFO_KIND::Menu, "menu", "show the menu page of book DICT", "DICT");
    AddOne(table, INFO_KIND::Copyright, "copyright", "show the copyright notice of dictionary DICT", "DICT");
}
