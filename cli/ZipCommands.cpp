// ZipCommands.cpp -- the compressed-file commands of the quillex tool:
// zinfo (kind, EBZip level and sizes of book files), zcheck (the checksum of
// EBZip files), compress and uncompress (EBZip, into --out or beside the
// input). Every FILE operand is handled; the status is 1 when any failed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "CCommandTable.h"
#include "CliArgs.h"
#include "Commands.h"
#include "quillex/Dictionary.h"
#include "text/PathText.h"

namespace fs = std::filesystem;

namespace {

// Turns the parsed operands into Quillex::Dictionary calls, one book file after another. The
// option values live in shared objects that both the CLI11 options and the command's callback
// refer to, so parsing fills them before the callback reads them. The files of a run share one
// Dictionary; a failing file sets the status to kExitFailed and the loop goes on with the next. An
// empty operand list, or an output folder that cannot be made, ends the run before the first file
// is touched.
struct ZIP_OPTIONS
{
    std::string out;                   // --out: output folder
    int nLevel = 2;                    // --level: EBZip level 0-5
    bool bRemove = false;              // --remove: delete the input after success
    std::vector<std::string> files;    // FILE...
};

// Text for the type number that zGetInfo reports; a number outside 0-5 gives "unknown".
const char* TypeName(int nType)
{
    switch (nType) {
    case 0: return "plain";
    case 1: return "EBZip";
    case 2: return "S-EBXA";
    case 3: return "EPWING compressed (v4/5)";
    case 4: return "EPWING compressed (v6)";
    case 5: return "EBXA-C compressed";
    default: return "unknown";
    }
}

// Text for the error number of zCompress or zUncompress. 0 has no case of its own, so a call that
// fails by its return code alone is reported as "failed".
const char* OutcomeText(int nError)
{
    switch (nError) {
    case 1: return "cannot read the input";
    case 2: return "already an EBZip file, or empty";
    case 3: return "checksum of the content differs from the stored one";
    case 4: return "level outside 0-5";
    case 5: return "the output lies on a CD-ROM";
    case 6: return "the slice index did not come out right";
    case 7: return "cannot write the output";
    case 8: return "the output would overwrite the input";
    default: return "failed";
    }
}

int NeedFiles(const char* szCmd, const std::vector<std::string>& files)
{
    // The FILE options are not marked as required, so an empty list gets this far and is answered
    // here; UsageError's result becomes the exit status.
    return files.empty() ? UsageError(std::string(szCmd) + " needs at least one FILE") : kExitOk;
}

int RunZInfo(const std::vector<std::string>& files)
{
    if (int status = NeedFiles("zinfo", files); status != kExitOk)
        return status;
    Quillex::Dictionary d;
    int status = kExitOk;
    for (const std::string& f : files) {
        if (!FileIsThere(f)) {
            status = kExitFailed;
            continue;
        }
        std::u16string path = Utf8ToUtf16(f);
        int type = 0, level = 0;
        int64_t fileSize = 0, orgSize = 0;
        // zGetInfo takes the path's EPWING version as an argument, so that is found first. Any
        // result but 0 is reported as a file that cannot be opened.
        if (d.zGetInfo(path, d.GetEPWINGVer(path), type, level, fileSize, orgSize) != 0) {
            std::fprintf(stderr, "quillex: %s: cannot open\n", f.c_str());
            status = kExitFailed;
            continue;
        }
        std::printf("%s\t%s", f.c_str(), TypeName(type));
        // The level is printed for EBZip alone: its rows have five tab-separated columns, those of
        // the other types four.
        if (type == 1)
            std::printf("\tlevel %d", level);
        // int64_t is not long long on every platform, so the casts make the arguments match %lld.
        std::printf("\t%lld bytes\t%lld bytes uncompressed\n", (long long)fileSize,
                    (long long)orgSize);
    }
    return status;
}

int RunZCheck(const std::vector<std::string>& files)
{
    if (int status = NeedFiles("zcheck", files); status != kExitOk)
        return status;
    Quillex::Dictionary d;
    int status = kExitOk;
    for (const std::string& f : files) {
        if (!FileIsThere(f)) {
            // A missing file gets its row too, so stdout holds one line per operand.
            std::printf("%s\tbad\n", f.c_str());
            status = kExitFailed;
            continue;
        }
        if (d.zCheckCRC(Utf8ToUtf16(f)) == 0) {
            std::printf("%s\tok\n", f.c_str());
        } else {
            std::printf("%s\tbad\n", f.c_str());
            std::fprintf(stderr, "quillex: %s: not an EBZip file, unreadable, or checksum differs\n",
                         f.c_str());
            status = kExitFailed;
        }
    }
    return status;
}

// Runs compress (bCompress) or uncompress over every operand.
int RunZip(const ZIP_OPTIONS& opt, bool bCompress)
{
    if (int status = NeedFiles(bCompress ? "compress" : "uncompress", opt.files); status != kExitOk)
        return status;
    Quillex::Dictionary d;
    std::u16string out;
    if (!opt.out.empty()) {
        std::error_code ec;
        // A folder that already exists is no error here. Done once before the loop, so a failure
        // leaves all inputs as they were.
        fs::create_directories(AbsolutePath(opt.out), ec);
        if (ec) {
            std::fprintf(stderr, "quillex: %s: cannot create the folder\n", opt.out.c_str());
            return kExitFailed;
        }
        out = Utf8ToUtf16(AbsolutePath(opt.out).string());
    }
    // The library takes the opposite of --remove: keep is 1 unless deletion was asked for.
    int keep = opt.bRemove ? 0 : 1;
    int status = kExitOk;
    for (const std::string& f : opt.files) {
        if (!FileIsThere(f)) {
            status = kExitFailed;
            continue;
        }
        std::u16string path = Utf8ToUtf16(f);
        int ver = d.GetEPWINGVer(path);
        int error = 0;
        std::u16string outPath;
        int64_t fileSize = 0, orgSize = 0;
        int rc = bCompress ? d.zCompress(path, out, opt.nLevel, ver, keep, 0, 0, error, outPath,
                                         fileSize, orgSize)
                           : d.zUncompress(path, out, ver, keep, 0, error, outPath, fileSize,
                                           orgSize);
        // Either value can tell of a failure; the text comes from error only.
        if (rc != 0 || error != 0) {
            std::fprintf(stderr, "quillex: %s: %s\n", f.c_str(), OutcomeText(error));
            status = kExitFailed;
            continue;
        }
        // orgSize is the uncompressed size in both directions, so the two swap places to print
        // input before output: a book of 1000 bytes packed to 400 shows "1000 -> 400" for compress
        // and "400 -> 1000" for uncompress.
        long long nFrom = bCompress ? orgSize : fileSize;
        long long nTo = bCompress ? fileSize : orgSize;
        std::printf("%s -> %s\t%lld -> %lld bytes\n", f.c_str(), Utf16ToUtf8(outPath).c_str(), nFrom,
                    nTo);
    }
    return status;
}

// --out and --remove of compress and uncompress.
void AddOutputOptions(CLI::App& cmd, ZIP_OPTIONS& opt)
{
    cmd.add_option("--out", opt.out, "output folder (default: beside the input)")
        ->type_name("FOLDER")
        ->check(NotEmpty("--out needs a value"));
    cmd.add_flag("--remove", opt.bRemove, "delete the input after success")->disable_flag_override();
    cmd.add_option("FILE", opt.files, "book files");
}

}  // namespace

void AddZipCommands(CCommandTable& table)
{
    // The callback's copy of the pointer keeps the list alive after this function returns; the
    // option itself holds only a reference to it.
    auto info = std::make_shared<std::vector<std::string>>();
    table.Add("zinfo", "kind, EBZip level and sizes of book files", [info] { return RunZInfo(*info); })
        .add_option("FILE", *info, "book files");

    auto check = std::make_shared<std::vector<std::string>>();
    table.Add("zcheck", "check the checksum of EBZip files", [check] { return RunZCheck(*check); })
        .add_option("FILE", *check, "EBZip files");

    auto zip = std::make_shared<ZIP_OPTIONS>();
    CLI::App& cZip = table.Add("compress", "compress book files to EBZip (FILE.ebz)",
                               [zip] { return RunZip(*zip, true); });
    cZip.add_option("--level", zip->nLevel, "EBZip level 0-5 (default 2)")
        ->type_name("N")
        ->check(NumberUpTo(5, "--level must be 0 to 5"));
    AddOutputOptions(cZip, *zip);

    // nLevel keeps its default here: uncompress gets no --level, and RunZip passes the level to
    // zCompress only.
    auto unzip = std::make_shared<ZIP_OPTIONS>();
    CLI::App& cUnzip = table.Add("uncompress", "restore EBZip files (FILE.org)",
                                 [unzip] { return RunZip(*unzip, false); });
    AddOutputOptions(cUnzip, *unzip);
}
