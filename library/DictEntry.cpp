// DictEntry.cpp -- construction and destruction of the entry record, out of
// line so that the readers are destroyed where their class is complete.
#include "library/DictEntry.h"

DICT_ENTRY::DICT_ENTRY() = default;

DICT_ENTRY::~DICT_ENTRY() = default;
