// ServeMain.cpp -- quillex-serve, the program behind `quillex serve`: the web
// viewer's HTTP server and its libraries live in this program only, so the
// tool itself starts without them. The tool execs it as
// "quillex serve ARGS..."; it takes the serve command alone.
#include <string>

#include <CLI/CLI.hpp>

#include "CCommandTable.h"
#include "ServeCommand.h"
#include "quillex/Version.h"

int main(int argc, char** argv)
{
    CLI::App app("quillex: look words up in electronic books and dictionaries", "quillex");
    app.set_version_flag("--version", std::string("quillex ") + Quillex::VersionString());
    CCommandTable table(app);
    AddServeCommand(table);
    return table.Run(argc, argv);
}
