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

// kExitOk, or UsageError() for more than two --dicts folders.
int CheckBookOptions(const BOOK_OPTIONS& books);

// True when no option names the dictionaries or the data folder: the run
// uses the default places (OpenSearchGroup).
bool UsesDefaultPlaces(const BOOK_OPTIONS& books);

// Initializes d over the data folder (the scratch folder without --data),
// opens the group and adds the --dict files; returns the number of
// dictionaries, -1 when there is no data folder.
int OpenGroup(const BOOK_OPTIONS& books, const CScratchFolder& scratch, Quillex::Dictionary& d);

// Where OpenSearchGroup put the data folder and the group file.
struct BOOK_FOLDERS
{
    std::string data;    // absolute
    std::string group;   // absolute
};

// Opens the group for the commands that search (search, show, serve,
// dictd): checks the folders, chooses the data folder (--data, else
// $XDG_DATA_HOME/quillex, else $HOME/.local/share/quillex, created when
// missing) and the group file (--group; a scan of --dicts or --dict files
// without --group is never written over the data folder's group file: for
// a one-off search it stays in memory, for a server (pFolders given) it is
// kept in the scratch folder for the run). The number of dictionaries (0:
// the group opened without any, after "no dictionaries found"), -1 when it
// could not be opened (a folder or group file missing, no data folder;
// with a message).
int OpenSearchGroup(const BOOK_OPTIONS& books, const CScratchFolder& scratch, Quillex::Dictionary& d,
                    BOOK_FOLDERS* pFolders = nullptr);

// True when --dicts, --group or --dict names dictionaries.
bool NamesDictionaries(const BOOK_OPTIONS& books);

// The group of a command that names a dictionary by its number (list,
// info, hexdump, menu, copyright, text): the group the options name
// (OpenGroup), or when none names dictionaries the group search opens
// (OpenSearchGroup: the group file of --data, else the configured or
// default folders with the configuration's switches applied), so that the
// numbers are those search gives. The number of dictionaries, 0 or less on
// failure. Close it with CloseGroup(d, !NamesDictionaries(books)).
int OpenNumberedGroup(const BOOK_OPTIONS& books, const CScratchFolder& scratch, Quillex::Dictionary& d);

// Ends the engine at the end of a command: the tool's process ends next, so
// what the engine must write is written (the group file when it changed)
// and its memory, mappings and files are left to the exit. A group kept in
// the scratch folder (bScratchGroup) goes with the folder at the end of the
// run, so it is dropped without writing its group file.
void CloseGroup(Quillex::Dictionary& d, bool bScratchGroup);

// Removes the temporary data folder a run without a writable home made (see
// OpenSearchGroup); nothing when there is none. For an exit that skips the
// static objects.
void RemoveFallbackDataFolder();
