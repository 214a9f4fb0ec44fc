// PathText.h -- the path conversions now live in text/PathText.h, below
// every layer that takes a path; this header only forwards there.
#pragma once
#include "text/PathText.h"
