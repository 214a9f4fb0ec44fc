// Version.cpp -- the library's version string, taken from the build.
#include "quillex/Version.h"
#include "quillex/VersionInfo.h"

namespace Quillex {
const char* VersionString() { return QUILLEX_VERSION_STRING; }
}
