// ReplayMain.cpp -- runs a fuzz target over files without libFuzzer, so that
// every target's entry point is exercised under ctest. Arguments are files or
// folders (walked recursively). A missing argument, or none at all, fails the
// run: a corpus that is not there must not pass as replayed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static void RunFile(const std::filesystem::path& path, unsigned& nRun)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(data.data(), data.size());
    ++nRun;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s corpus-file-or-folder...\n", argv[0]);
        return 2;
    }
    unsigned nRun = 0;
    static const uint8_t kEmpty[1] = {0};
    LLVMFuzzerTestOneInput(kEmpty, 0);
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg, ec)) {
            for (auto& e : std::filesystem::recursive_directory_iterator(arg, ec))
                if (e.is_regular_file())
                    RunFile(e.path(), nRun);
        } else if (std::filesystem::is_regular_file(arg, ec)) {
            RunFile(arg, nRun);
        } else {
            std::fprintf(stderr, "corpus not found: %s\n", argv[i]);
            return 1;
        }
    }
    std::printf("replayed %u inputs\n", nRun);
    return 0;
}
