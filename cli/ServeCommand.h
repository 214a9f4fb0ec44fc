// ServeCommand.h -- registers `serve`, which runs the web viewer in this
// process: quillex-serve's one command.
#pragma once

class CCommandTable;

void AddServeCommand(CCommandTable& table);
