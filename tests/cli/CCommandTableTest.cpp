// CCommandTableTest.cpp -- the command table on its own: which handler runs
// for which words, commands of a family ("fts build"), operands after "--",
// and the exit status of bad arguments. The messages go to standard error
// and are checked through the built tool in QuillexToolTest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CCommandTable.h"
#include "cli/CliArgs.h"

namespace {

// A table of small commands is built afresh for each case, run on a list of words, and the record
// of what happened is compared with the expected one. Handlers write their name into the record,
// so an empty name shows that none ran, while the parser stores operands and the level in it
// directly. Parsing comes first and the handler second, and the status of the run is kept last.
struct RUN
{
    std::string ran;                  // name of the handler that ran
    std::vector<std::string> words;   // operands it got
    int nLevel = 0;
    int nStatus = -1;
};

RUN RunTable(const std::vector<std::string>& words)
{
    // The handlers and options below hold references to r, so it is declared before app and table
    // and outlives them.
    RUN r;
    CLI::App app("test", "quillex");
    CCommandTable table(app);
    CLI::App& find = table.Add("find", "find", [&r] { r.ran = "find"; return kExitOk; });
    find.add_option("--level", r.nLevel, "level")->check(NumberUpTo(5, "--level must be 0 to 5"));
    find.add_option("WORD", r.words, "words");
    table.Add("plain", "no operands", [&r] { r.ran = "plain"; return kExitOk; });
    CLI::App& fts = table.AddFamily("fts", "full text");
    // FILE shares r.words with WORD of find. One command runs per table, so the two never mix.
    table.Add(fts, "build", "build", [&r] { r.ran = "fts build"; return kExitOk; })
        .add_option("FILE", r.words, "files");
    // Its failing status, 1 in the cases, differs both from success (0) and from bad arguments
    // (2), so a status replaced on the way out would show.
    table.Add(fts, "remove", "remove", [&r] { r.ran = "fts remove"; return kExitFailed; });

    // argv[0] is the program name and is no operand. The other entries point into words, which
    // must stay unchanged until Run returns.
    std::vector<const char*> argv = {"quillex"};
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    r.nStatus = table.Run(int(argv.size()), argv.data());
    return r;
}

TEST(CCommandTable, Dispatch)
{
    const struct
    {
        const char* szName;
        std::vector<std::string> args;
        int nStatus;
        const char* szRan;
        std::vector<std::string> words;
    } kCases[] = {
        {"command with operands", {"find", "a", "b"}, 0, "find", {"a", "b"}},
        {"option between operands", {"find", "a", "--level", "3", "b"}, 0, "find", {"a", "b"}},
        {"a command's name as an operand", {"find", "plain"}, 0, "find", {"plain"}},
        {"operands after --", {"find", "a", "--", "--level", "-x"}, 0, "find", {"a", "--level", "-x"}},
        {"only operands after --", {"find", "--", "-a"}, 0, "find", {"-a"}},
        {"member of a family", {"fts", "build", "f1"}, 0, "fts build", {"f1"}},
        {"its status is the handler's", {"fts", "remove"}, 1, "fts remove", {}},
        {"family without a member", {"fts"}, 2, "", {}},
        {"family with an unknown member", {"fts", "bogus"}, 2, "", {}},
        {"no command", {}, 2, "", {}},
        {"unknown command", {"nope"}, 2, "", {}},
        {"unknown option", {"find", "--nope", "a"}, 2, "", {}},
        {"operand of a command without any", {"plain", "x"}, 2, "", {}},
        {"operand after -- of a command without any", {"plain", "--", "x"}, 2, "", {}},
        {"bad value", {"find", "--level", "9"}, 2, "", {}},
        {"missing value", {"find", "--level"}, 2, "", {}},
        {"help", {"find", "--help"}, 0, "", {}},
    };
    for (const auto& c : kCases) {
        RUN r = RunTable(c.args);
        EXPECT_EQ(r.nStatus, c.nStatus) << c.szName;
        EXPECT_EQ(r.ran, c.szRan) << c.szName;
        // Operands count only where a handler ran and succeeded: --help ends with 0 but runs none,
        // and a rejected line may already have stored some of its words.
        if (c.nStatus == 0 && *c.szRan) {
            EXPECT_EQ(r.words, c.words) << c.szName;
        }
    }
}

}  // namespace
