// main.cpp -- the quillex command line tool. Links the public library only.
#include <cstdio>
#include <cstring>

#include "quillex/Version.h"

int main(int argc, char** argv)
{
    if (argc > 1 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "version") == 0)) {
        std::printf("quillex %s\n", Quillex::VersionString());
        return 0;
    }
    std::fprintf(stderr, "usage: quillex --version\n");
    return 2;
}
