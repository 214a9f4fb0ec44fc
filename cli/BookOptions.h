// BookOptions.h -- the options of every command that opens dictionaries
// (--dicts, --group, --data, --dict) and the opening of the group they name.
// AddBookOptions binds the options to a BOOK_OPTIONS the caller owns, which
// must outlive the parse.
#pragma once
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "CScratchFolder.h"

namespace Quillex {
class Dictionary;
}

struct BOOK_OPTIONS
{
    std::vector<std::string> dicts;       // --dicts: folders scanned for books (at most two)
    std::string group;                    // --group: group file
    std::string data;                     // --data: data folder
    std::vector<std::string> dictFiles;   // --dict: catalog or dictionary files added to the group
};

void AddBookOptions(CLI::App& cmd, BOOK_OPTIONS& books);

// kExitOk, or UsageError() for more than two --dicts folders, or, with
// bNeedSource, when nothing names dictionaries (szCmd names the command).
int CheckBookOptions(const BOOK_OPTIONS& books, const char* szCmd, bool bNeedSource);

// Initializes d over the data folder (the scratch folder without --data),
// opens the group and adds the --dict files; returns the number of
// dictionaries, -1 when there is no data folder.
int OpenGroup(const BOOK_OPTIONS& books, const CScratchFolder& scratch, Quillex::Dictionary& d);

// Ends the engine. A group kept in the scratch folder (bScratchGroup) goes
// with the folder at the end of the run, so it is dropped without writing
// its group file.
void CloseGroup(Quillex::Dictionary& d, bool bScratchGroup);
