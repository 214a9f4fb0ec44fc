// AllocCount.h -- the number of heap allocations a program has made, for a
// test or benchmark that measures them. The count comes from
// AllocCount.cpp, which replaces the global operator new and delete: add
// that file to the sources of the one program that wants it, never to a
// library that other programs link.
#pragma once

namespace qxtest {

// Calls of operator new so far, from every thread.
unsigned long AllocCount();

}  // namespace qxtest
