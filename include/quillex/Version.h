// Version.h -- the version of the Quillex library a host links against.
#pragma once

namespace Quillex {
// "MAJOR.MINOR.PATCH" of the library; a static string.
const char* VersionString();
}
