// DslProgress.h -- indexing DSL sources from the tool, with a progress bar
// on a terminal (standard error).
#pragma once
#include <cstdio>
#include <string>

namespace Quillex {
class Dictionary;
}

// Indexes the DSL source file (CreateDSLIndex with index mask nMask); with
// bTerminal a bar runs on standard error meanwhile. pSummary (when given)
// takes "FILE: N cards, M headwords, S.SS s"; a failure is said on standard
// error. 1 when indexed, 0 not.
int IndexDslSource(Quillex::Dictionary& dict, const std::string& file, int nMask, bool bTerminal, FILE* pSummary);

// CreateDSLIndex of file with the bar on standard error meanwhile when
// bTerminal; its result (0, -1, -2), nothing said.
int CreateDslIndexWithBar(Quillex::Dictionary& dict, const std::string& file, int nMask, bool bTerminal);

// On a terminal: indexes, with the bar, every DSL source of the open group
// whose first open would index it (NeedsDSLIndex). Elsewhere nothing: the
// engine indexes them at their first open without a word.
void IndexDslSourcesFirst(Quillex::Dictionary& dict);
