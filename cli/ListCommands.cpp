// ListCommands.cpp -- the list and text commands of the quillex tool.
// list: a group of dictionaries, read from a group file or found by scanning
// up to two folders for book catalogs. Without --data the data folder is a
// temporary folder removed afterwards, so listing leaves nothing behind but
// the group file itself when one was named and the scan filled it. Without
// --dicts, --group or --dict it lists the group search opens then (the
// group file of --data, else the configured or default folders with the
// configuration's switches applied), numbered as search numbers them.
// text: the entry at an address (DICT PAGE [OFFSET]) and those after it,
// DICT numbered as list numbers it.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BookOptions.h"
#include "CCommandTable.h"
#include "CliArgs.h"
#include "Commands.h"
#include "DictNames.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace {

struct TEXT_OPTIONS
{
    BOOK_OPTIONS books;
    int nNext = 0;                        // --next: entries shown after the first
    bool bRaw = false;                    // --raw: tagged text instead of HTML
    std::vector<std::string> operands;    // DICT PAGE [OFFSET]
};

int RunList(const BOOK_OPTIONS& books)
{
    const bool bSearchGroup = !NamesDictionaries(books);
    if (int status = CheckBookOptions(books); status != kExitOk)
        return status;
    CScratchFolder scratch;
    Quillex::Dictionary d;
    int n = OpenNumberedGroup(books, scratch, d);
    const std::vector<std::string> names = DictionaryShortNames(d);
    for (int i = 0; i < n; ++i) {
        std::u16string path = d.GetDictionaryPath(i);
        if (path.empty())
            path = d.GetCatalog(i);
        std::printf("%d\t%s\t%s\t%s\t%s\n", i, DictionaryKind(d, i).c_str(), names[size_t(i)].c_str(),
                    Utf16ToUtf8(d.GetDictionaryName(i)).c_str(), Utf16ToUtf8(path).c_str());
    }
    // A group file in the temporary data folder would go with it: it is
    // not written.
    CloseGroup(d, bSearchGroup || (books.group.empty() && books.data.empty()));
    return n > 0 ? kExitOk : kExitFailed;
}

int RunText(const TEXT_OPTIONS& opt)
{
    const bool bSearchGroup = !NamesDictionaries(opt.books);
    if (int status = CheckBookOptions(opt.books); status != kExitOk)
        return status;
    const std::vector<std::string>& a = opt.operands;
    unsigned nDict = 0, nPage = 0, nOffs = 0;
    if (a.size() < 2 || a.size() > 3 || !ParseNumber(a[0], 1000000, nDict) ||
        !ParseNumber(a[1], 0xFFFFFFFFu, nPage) || nPage == 0 ||
        (a.size() == 3 && !ParseNumber(a[2], 2047, nOffs)))
        return UsageError("text needs DICT PAGE [OFFSET]: numbers, page from 1, offset 0-2047");

    CScratchFolder scratch;
    Quillex::Dictionary d;
    int n = OpenNumberedGroup(opt.books, scratch, d);
    if (n <= 0) {
        CloseGroup(d, bSearchGroup);
        return kExitFailed;
    }
    if (int(nDict) >= n) {
        std::fprintf(stderr, "quillex: no dictionary %u (the group has %d)\n", nDict, n);
        CloseGroup(d, bSearchGroup);
        return kExitFailed;
    }
    std::u16string text = opt.bRaw ? d.GetRawTextByAddr(int(nDict), int(nPage), int(nOffs))
                                   : d.GetTextByAddr(int(nDict), nPage, int(nOffs));
    if (text.empty()) {
        std::fprintf(stderr, "quillex: no text at %u:%u of dictionary %u\n", nPage, nOffs, nDict);
        CloseGroup(d, bSearchGroup);
        return kExitFailed;
    }
    std::printf("%u:%d\n%s\n", d.GetPage(), d.GetOffs(), Utf16ToUtf8(text).c_str());
    for (int k = 0; k < opt.nNext; ++k) {
        text = d.GetNextText();
        if (text.empty())
            break;
        // The walk goes through the page builder; --raw shows the same entry
        // as the decoder's tagged text instead.
        if (opt.bRaw)
            text = d.GetRawTextByAddr(int(nDict), int(d.GetPage()), d.GetOffs());
        std::printf("\n%u:%d\n%s\n", d.GetPage(), d.GetOffs(), Utf16ToUtf8(text).c_str());
    }
    CloseGroup(d, bSearchGroup);
    return kExitOk;
}

}  // namespace

void AddListCommands(CCommandTable& table)
{
    auto list = std::make_shared<BOOK_OPTIONS>();
    CLI::App& cList = table.Add("list", "list the dictionaries of a group (number, kind, short name, name, file)",
                                [list] { return RunList(*list); });
    AddBookOptions(cList, *list);

    auto text = std::make_shared<TEXT_OPTIONS>();
    CLI::App& cText = table.Add("text", "show the entry at an address and those after it",
                                [text] { return RunText(*text); });
    AddBookOptions(cText, text->books);
    cText.add_option("--next", text->nNext, "entries shown after the first")
        ->type_name("N")
        ->check(NumberUpTo(100000, "--next must be a number up to 100000"));
    cText.add_flag("--raw", text->bRaw, "the decoder's tagged text instead of HTML")->disable_flag_override();
    cText.add_option("ADDRESS", text->operands, "DICT PAGE [OFFSET]: dictionary number, page from 1, offset 0-2047");
}
