// Commands.cpp -- argument parsing and the commands of the quillex tool.
// list: a group of dictionaries, read from a group file or found by scanning
// up to two folders for book catalogs. Without --data the data folder is a
// temporary folder removed afterwards, so listing leaves nothing behind but
// the group file itself when one was named and the scan filled it.
#include "Commands.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "CliText.h"
#include "quillex/Dictionary.h"

namespace fs = std::filesystem;

namespace {

// Parses the tool's arguments and runs its commands on Quillex::Dictionary. ParseOptions fills a
// CLI_OPTIONS and rejects what does not fit the command, so the Run functions rely on checked
// values. RunList and RunText open a group through OpenGroup, with a CScratchFolder as data folder
// when none is named; the file commands work through their operands one by one and go on after a
// failure. Results go to standard output, complaints to standard error, and the Run functions
// return the exit status.
constexpr char kDefaultGroup[] = "TAVOLET.grp";
constexpr int kMaxDictFolders = 2;

bool IsCommand(const std::string& cmd)
{
    return cmd == "list" || cmd == "text" || cmd == "zinfo" || cmd == "zcheck" || cmd == "compress" ||
           cmd == "uncompress" || cmd == "search" || cmd == "show";
}

// Runs before an option is interpreted, so the parsing chain in ParseOptions need not look at the
// command. zinfo and zcheck reach the final false and take no options.
bool AllowsOption(const std::string& cmd, const std::string& name)
{
    if (cmd == "list")
        return name == "--dicts" || name == "--group" || name == "--data";
    if (cmd == "text")
        return name == "--dicts" || name == "--group" || name == "--data" || name == "--next" ||
               name == "--raw";
    if (cmd == "search" || cmd == "show") {
        if (name == "--dicts" || name == "--group" || name == "--data" || name == "--method" ||
            name == "--all" || name == "--max")
            return true;
        if (cmd == "search")
            return name == "--json" || name == "--with-text";
        return name == "--html" || name == "--hit" || name == "--addr";
    }
    if (cmd == "compress")
        return name == "--level" || name == "--out" || name == "--remove";
    if (cmd == "uncompress")
        return name == "--out" || name == "--remove";
    return false;
}

// Normalizes by text alone: symbolic links are not resolved and the path need not exist. When the
// absolute path cannot be formed, the text comes back as given.
fs::path Absolute(const std::string& s)
{
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(s), ec);
    return ec ? fs::path(s) : p.lexically_normal();
}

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

// Words for the error number that zCompress and zUncompress hand back. A failure that leaves it at
// 0 falls to the default.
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

// A decimal number of at most nMax; false for anything else.
bool ParseNumber(const std::string& s, unsigned nMax, unsigned& n)
{
    // Ten digits hold the largest 32-bit value, 4294967295, and cannot overflow the 64-bit sum.
    // Longer text is refused even if the excess is only leading zeros.
    if (s.empty() || s.size() > 10)
        return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + uint64_t(c - '0');
    }
    if (v > nMax)
        return false;
    n = unsigned(v);
    return true;
}

}  // namespace

// Options and operands may be mixed in any order. On false, error holds the message and opt may be
// partly filled, so the caller must not run the command with it.
bool ParseOptions(const std::string& cmd, const std::vector<std::string>& args, CLI_OPTIONS& opt,
                  std::string& error)
{
    if (!IsCommand(cmd)) {
        error = "unknown command '" + cmd + "'";
        return false;
    }
    bool bOperandsOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        // Text with a single dash, such as "-x" or "-", counts as an operand; after a bare "--" so
        // does everything else.
        if (bOperandsOnly || a.size() < 2 || a.compare(0, 2, "--") != 0) {
            opt.files.push_back(a);
            continue;
        }
        if (a == "--") {
            bOperandsOnly = true;
            continue;
        }
        std::string value;
        bool bHasValue = false;
        size_t eq = a.find('=');
        // Splits at the first '=', so "--out=a=b" gives the value "a=b".
        if (eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            bHasValue = true;
        }
        // Checked before a separate value is taken, so an unknown option is reported as such and
        // not as lacking a value.
        if (!AllowsOption(cmd, a)) {
            error = "unknown option '" + a + "' for " + cmd;
            return false;
        }
        if (a == "--remove" || a == "--raw" || a == "--all" || a == "--json" || a == "--with-text" ||
            a == "--html") {
            if (bHasValue) {
                error = a + " takes no value";
                return false;
            }
            // The last alternative catches --html without a test of its own. A flag added to the
            // condition above but not to this chain would set bHtml.
            bool& flag = a == "--remove" ? opt.bRemove : a == "--raw" ? opt.bRaw : a == "--all" ? opt.bAll
                       : a == "--json" ? opt.bJson : a == "--with-text" ? opt.bWithText : opt.bHtml;
            flag = true;
            continue;
        }
        if (!bHasValue) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Takes the next argument as it is, even one beginning with dashes, and moves i past
            // it.
            value = args[++i];
        }
        if (value.empty()) {
            error = a + " needs a value";
            return false;
        }
        if (a == "--dicts") {
            if (opt.dicts.size() >= size_t(kMaxDictFolders)) {
                error = "at most two --dicts folders";
                return false;
            }
            opt.dicts.push_back(value);
        } else if (a == "--group") {
            opt.group = value;
        } else if (a == "--data") {
            opt.data = value;
        } else if (a == "--out") {
            opt.out = value;
        } else if (a == "--level") {
            // One character from 0 to 5 is the complete range, so forms like "05" are refused.
            if (value.size() != 1 || value[0] < '0' || value[0] > '5') {
                error = "--level must be 0 to 5";
                return false;
            }
            opt.nLevel = value[0] - '0';
        } else if (a == "--next") {
            unsigned n = 0;
            if (!ParseNumber(value, 100000, n)) {
                error = "--next must be a number up to 100000";
                return false;
            }
            opt.nNext = int(n);
        } else if (!ParseSearchOption(a, value, opt, error)) {
            return false;
        }
    }
    // search and show have their own operand rules and skip the checks below.
    if (cmd == "search" || cmd == "show")
        return CheckSearchOperands(cmd, opt, error);
    if ((cmd == "list" || cmd == "text") && opt.group.empty() && opt.dicts.empty()) {
        error = cmd + " needs --group or --dicts";
        return false;
    }
    if (cmd == "text") {
        unsigned nDict = 0, nPage = 0, nOffs = 0;
        // The size test must come first, as it guards the reads of files[0] and files[1]; the
        // third operand is looked at just when present and otherwise leaves the offset 0.
        if (opt.files.size() < 2 || opt.files.size() > 3 || !ParseNumber(opt.files[0], 1000000, nDict) ||
            !ParseNumber(opt.files[1], 0xFFFFFFFFu, nPage) || nPage == 0 ||
            (opt.files.size() == 3 && !ParseNumber(opt.files[2], 2047, nOffs))) {
            error = "text needs DICT PAGE [OFFSET]: numbers, page from 1, offset 0-2047";
            return false;
        }
        opt.nDict = int(nDict);
        opt.nPage = nPage;
        opt.nOffs = int(nOffs);
        return true;
    }
    if (cmd == "list" && !opt.files.empty()) {
        error = "list takes no operands: '" + opt.files[0] + "'";
        return false;
    }
    if (cmd != "list" && opt.files.empty()) {
        error = cmd + " needs at least one FILE";
        return false;
    }
    return true;
}

CScratchFolder::CScratchFolder()
{
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    // mkdtemp replaces the six X in place, so tmpl holds the real name afterwards. On failure
    // m_path stays empty, which OpenGroup reports if it needs the folder.
    std::string tmpl = (base / "quillex-XXXXXX").string();
    if (mkdtemp(tmpl.data()))
        m_path = tmpl;
}

CScratchFolder::~CScratchFolder()
{
    // The error code form keeps remove_all from throwing a file system error out of the
    // destructor.
    std::error_code ec;
    if (!m_path.empty())
        fs::remove_all(m_path, ec);
}

// Returns the number of dictionaries, 0 when none were found and -1 without a data folder;
// messages for both are already printed. scratch must outlive the use of d, whose data path may
// lie in it.
int OpenGroup(const CLI_OPTIONS& opt, const CScratchFolder& scratch, Quillex::Dictionary& d)
{
    fs::path data = opt.data.empty() ? scratch.Path() : Absolute(opt.data);
    if (data.empty()) {
        std::fprintf(stderr, "quillex: cannot create a temporary data folder\n");
        return -1;
    }
    // The engine reads the group file from the data folder: name it relative
    // to that folder wherever it lies.
    std::string groupName = kDefaultGroup;
    // For data /tmp/quillex-ab and group /home/u/my.grp this gives ../../home/u/my.grp. The step
    // is purely textual, so both sides need to be absolute.
    if (!opt.group.empty())
        groupName = Absolute(opt.group).lexically_relative(data).string();
    for (const std::string& folder : opt.dicts) {
        std::error_code ec;
        // A missing folder is only reported; the other one or the group file may still supply
        // dictionaries.
        if (!fs::is_directory(Absolute(folder), ec))
            std::fprintf(stderr, "quillex: %s: no such folder\n", folder.c_str());
    }
    d.InitializeDictionary();
    d.SetDataPath(Utf8ToU16(data.string()));
    if (!opt.dicts.empty())
        d.SetDictionaryPath(Utf8ToU16(Absolute(opt.dicts[0]).string()));
    if (opt.dicts.size() > 1)
        d.SetDictionaryPath2(Utf8ToU16(Absolute(opt.dicts[1]).string()));
    int n = d.SelectGroup(Utf8ToU16(groupName), !opt.dicts.empty());
    if (n == 0)
        std::fprintf(stderr, "quillex: no dictionaries found\n");
    return n;
}

int RunList(const CLI_OPTIONS& opt)
{
    // Declared before d, so it is destroyed after it and the folder is removed last.
    CScratchFolder scratch;
    Quillex::Dictionary d;
    int n = OpenGroup(opt, scratch, d);
    for (int i = 0; i < n; ++i) {
        std::u16string path = d.GetDictionaryPath(i);
        if (path.empty())
            path = d.GetCatalog(i);
        // Tab-separated; the first column is the number that the text command takes as DICT.
        std::printf("%d\t%d\t%s\t%s\t%s\n", i, d.GetEBType(i), U16ToUtf8(d.GetDirName(i)).c_str(),
                    U16ToUtf8(d.GetDictionaryName(i)).c_str(), U16ToUtf8(path).c_str());
    }
    d.FinalizeDictionary();
    return n > 0 ? kExitOk : kExitFailed;
}

int RunText(const CLI_OPTIONS& opt)
{
    CScratchFolder scratch;
    Quillex::Dictionary d;
    int n = OpenGroup(opt, scratch, d);
    if (n <= 0) {
        d.FinalizeDictionary();
        return kExitFailed;
    }
    // Numbers start at 0: a group of 3 accepts 0 to 2. The parser admits digits only, so a
    // negative number cannot arrive.
    if (opt.nDict >= n) {
        std::fprintf(stderr, "quillex: no dictionary %d (the group has %d)\n", opt.nDict, n);
        d.FinalizeDictionary();
        return kExitFailed;
    }
    std::u16string text = opt.bRaw ? d.GetRawTextByAddr(opt.nDict, int(opt.nPage), opt.nOffs)
                                   : d.GetTextByAddr(opt.nDict, opt.nPage, opt.nOffs);
    if (text.empty()) {
        std::fprintf(stderr, "quillex: no text at %u:%d of dictionary %d\n", opt.nPage, opt.nOffs,
                     opt.nDict);
        d.FinalizeDictionary();
        return kExitFailed;
    }
    std::printf("%u:%d\n%s\n", d.GetPage(), d.GetOffs(), U16ToUtf8(text).c_str());
    for (int k = 0; k < opt.nNext; ++k) {
        text = d.GetNextText();
        // Running out of entries before nNext is reached is no failure.
        if (text.empty())
            break;
        // The walk goes through the page builder; --raw shows the same entry
        // as the decoder's tagged text instead.
        if (opt.bRaw)
            text = d.GetRawTextByAddr(opt.nDict, int(d.GetPage()), d.GetOffs());
        std::printf("\n%u:%d\n%s\n", d.GetPage(), d.GetOffs(), U16ToUtf8(text).c_str());
    }
    d.FinalizeDictionary();
    return kExitOk;
}

int RunZInfo(const CLI_OPTIONS& opt)
{
    Quillex::Dictionary d;
    int status = kExitOk;
    for (const std::string& f : opt.files) {
        std::u16string path = Utf8ToU16(f);
        int type = 0, level = 0;
        int64_t fileSize = 0, orgSize = 0;
        if (d.zGetInfo(path, d.GetEPWINGVer(path), type, level, fileSize, orgSize) != 0) {
            std::fprintf(stderr, "quillex: %s: cannot open\n", f.c_str());
            status = kExitFailed;
            continue;
        }
        std::printf("%s\t%s", f.c_str(), TypeName(type));
        if (type == 1)
            std::printf("\tlevel %d", level);
        std::printf("\t%lld bytes\t%lld bytes uncompressed\n", (long long)fileSize,
                    (long long)orgSize);
    }
    return status;
}

int RunZCheck(const CLI_OPTIONS& opt)
{
    Quillex::Dictionary d;
    // Turns to failed at a bad file and is not reset, so one bad file among many decides the exit
    // status.
    int status = kExitOk;
    for (const std::string& f : opt.files) {
        // Zero means the checksum agrees. The verdict goes to standard output in both cases, so a
        // script sees a line per file.
        if (d.zCheckCRC(Utf8ToU16(f)) == 0) {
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

namespace {

// Runs compress (bCompress) or uncompress over every operand.
int RunZip(const CLI_OPTIONS& opt, bool bCompress)
{
    Quillex::Dictionary d;
    std::u16string out;
    if (!opt.out.empty()) {
        std::error_code ec;
        // Makes missing parents too and accepts an existing folder; failing here stops the command
        // before any file is touched.
        fs::create_directories(Absolute(opt.out), ec);
        if (ec) {
            std::fprintf(stderr, "quillex: %s: cannot create the folder\n", opt.out.c_str());
            return kExitFailed;
        }
        out = Utf8ToU16(Absolute(opt.out).string());
    }
    // The library's argument has the opposite sense of --remove.
    int keep = opt.bRemove ? 0 : 1;
    int status = kExitOk;
    for (const std::string& f : opt.files) {
        std::u16string path = Utf8ToU16(f);
        int ver = d.GetEPWINGVer(path);
        int error = 0;
        std::u16string outPath;
        int64_t fileSize = 0, orgSize = 0;
        int rc = bCompress ? d.zCompress(path, out, opt.nLevel, ver, keep, 0, 0, error, outPath,
                                         fileSize, orgSize)
                           : d.zUncompress(path, out, ver, keep, 0, error, outPath, fileSize,
                                           orgSize);
        if (rc != 0 || error != 0) {
            std::fprintf(stderr, "quillex: %s: %s\n", f.c_str(), OutcomeText(error));
            status = kExitFailed;
            continue;
        }
        // orgSize is the uncompressed size in both directions, so the order flips to read before
        // and after: 1000 -> 400 when compressing, 400 -> 1000 when uncompressing.
        if (bCompress)
            std::printf("%s -> %s\t%lld -> %lld bytes\n", f.c_str(), U16ToUtf8(outPath).c_str(),
                        (long long)orgSize, (long long)fileSize);
        else
            std::printf("%s -> %s\t%lld -> %lld bytes\n", f.c_str(), U16ToUtf8(outPath).c_str(),
                        (long long)fileSize, (long long)orgSize);
    }
    return status;
}

}  // namespace

int RunCompress(const CLI_OPTIONS& opt) { return RunZip(opt, true); }

int RunUncompress(const CLI_OPTIONS& opt) { return RunZip(opt, false); }
