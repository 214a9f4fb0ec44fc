// Commands.h -- the registration functions of the quillex tool's commands,
// one per command file: each adds its commands (name, help, options,
// handler) to the table. main() calls the one of the command given (or all
// of them); a new command file adds its function here and its command names
// to main()'s list.
#pragma once

class CCommandTable;

void AddListCommands(CCommandTable& table);     // list, text (ListCommands.cpp)
void AddSearchCommands(CCommandTable& table);   // search, show (SearchCommands.cpp)
void AddSearchCommand(CCommandTable& table);    // search alone
void AddShowCommand(CCommandTable& table);      // show alone
void AddDslCommands(CCommandTable& table);      // dsl index (DslCommands.cpp)
void AddZipCommands(CCommandTable& table);      // zinfo, zcheck, compress, uncompress (ZipCommands.cpp)
void AddServerCommands(CCommandTable& table);   // serve, dictd (ServerCommands.cpp)
void AddUserDictCommands(CCommandTable& table); // userdict create|add|delete|import|export|list (UserDictCommands.cpp)
void AddFtsCommands(CCommandTable& table);      // fts build, fts search, fts remove (FtsCommands.cpp)
void AddInfoCommands(CCommandTable& table);     // info, hexdump, menu, copyright (InfoCommands.cpp)
void AddReplCommands(CCommandTable& table);     // repl (ReplCommand.cpp)
