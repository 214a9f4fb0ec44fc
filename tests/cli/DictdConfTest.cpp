// DictdConfTest.cpp -- reading dictd.conf files: the database and access
// sections taken, everything else reported by line and skipped, and the
// access rules' address patterns.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli/DictdConf.h"

namespace {

// Each case is parsed under the file name "f" and checked three ways: the databases kept, the
// number of access rules, and the messages in order. A section that is reported must not stop the
// ones after it from being taken.
TEST(DictdConf, SectionsTakenAndReported)
{
    struct Case
    {
        const char* szName;
        std::string szText;
        // The five fields are joined with single blanks, so a database without name and info ends
        // in two: "b y.index y.dict  ".
        std::vector<std::string> databases;   // "name index data short info"
        // Counts the rules of the top-level access section only; the case with an access block
        // inside a database expects 0.
        size_t nRules;
        std::vector<std::string> messages;    // parts of the messages, in order
    };
    const std::vector<Case> kCases = {
        {"plain database", "database gcide { data /d/gcide.dict.dz index /d/gcide.index }",
         {"gcide /d/gcide.index /d/gcide.dict.dz  "}, 0, {}},
        {"quoted values, name and info, a comment",
         "# comment\ndatabase wn {\n  data \"/d/w n.dict\" # data\n  index \"/d/wn.index\"\n"
         "  name \"Word \\\"Net\\\"\"\n  info \"line\\none\"\n}\n",
         {"wn /d/wn.index /d/w n.dict Word \"Net\" line\none"}, 0, {}},
        {"access rules", "access { allow 127.0.0.1 deny * }\n", {}, 2, {}},
        {"global and filter reported",
         "global {\n port 2628\n}\ndatabase a {\n data x.dict\n index x.index\n filter \"gzip -d\"\n}\n"
         "database b { data y.dict index y.index }",
         {"b y.index y.dict  "}, 0, {"f:1: section \"global\" not used", "f:7: \"filter\" not supported"}},
        {"virtual database and user section",
         "database_virtual all { database_list \"a,b\" }\nuser joe \"secret\"\n", {}, 0,
         {"f:1: section \"database_virtual\" not used", "f:2: \"user\" is not a section",
          "f:2: \"joe\" is not a section", "f:2: \"secret\" is not a section"}},
        {"database without index", "database a { data x.dict }", {}, 0, {"f:1: database \"a\" needs data and index"}},
        {"unknown keyword inside a database", "database a {\n data x.dict\n index x.index\n prefilter p\n"
         " size 7\n}", {}, 0, {"f:4: \"prefilter\" not supported", "f:5: \"size\" not used"}},
        {"per-database access skipped", "database a { data x index y access { allow * } }", {"a y x  "}, 0,
         {"f:1: \"access\" not used"}},
        {"unclosed string", "database a { data \"x", {}, 0,
         {"f:1: string not closed", "f:1: section \"database\" not closed", "f:1: \"data\" not used",
          "f:1: database \"a\" needs data and index"}},
        {"unclosed section", "access { allow *", {}, 1, {"f:1: section \"access\" not closed"}},
        {"a NUL byte is a blank", std::string("database a {\0 data x index y }", 30), {"a y x  "}, 0, {}},
        {"stray closing brace", "}\ndatabase a { data x index y }", {"a y x  "}, 0, {"f:1: \"}\" is not a section"}},
    };
    for (const Case& c : kCases) {
        const DICTD_CONF conf = ParseDictdConf(c.szText, "f");
        std::vector<std::string> dbs;
        for (const DICTD_CONF_DATABASE& d : conf.databases)
            dbs.push_back(d.szName + " " + d.szIndex + " " + d.szData + " " + d.szShort + " " + d.szInfo);
        EXPECT_EQ(dbs, c.databases) << c.szName;
        EXPECT_EQ(conf.access.size(), c.nRules) << c.szName;
        // Must stop the test on a mismatch, since the loop below indexes conf.messages by the
        // expected count and would read past its end.
        ASSERT_EQ(conf.messages.size(), c.messages.size()) << c.szName << ": "
                                                          << (conf.messages.empty() ? "" : conf.messages[0]);
        // rfind with position 0 can only match at the start, so each expected text is a prefix and
        // the rest of the message is left open.
        for (size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(conf.messages[i].rfind(c.messages[i], 0), 0u) << c.szName << ": " << conf.messages[i];
    }
}

// Includes are served from a map through the reader callback, so no case touches the disk.
TEST(DictdConf, IncludedFiles)
{
    const std::map<std::string, std::string> files = {
        {"/db.list", "database gcide { data g.dict index g.index }\n"},
        {"/bad.list", "\n\nfilter x\n"},
        {"/loop", "include /loop include /loop\n"},
    };
    // The reader returns false for an unknown path and leaves *pText as it was; the parser has to
    // turn that into a message.
    const DICTD_CONF_READER read = [&](const std::string& path, std::string* pText) {
        auto it = files.find(path);
        if (it == files.end())
            return false;
        *pText = it->second;
        return true;
    };
    struct Case { const char* szName; const char* szText; size_t nDatabases; const char* szMessage; };
    const Case kCases[] = {
        {"a database list", "access { allow * }\ninclude /db.list\n", 1, ""},
        {"inside a section", "database a { include /none }", 0, "f:1: include /none cannot be read"},
        {"a message names the included file", "include /bad.list", 0, "/bad.list:3: \"filter\" is not a section"},
        {"a file including itself ends", "include /loop", 0, "/loop:1: include /loop nested too deep or too many"},
    };
    for (const Case& c : kCases) {
        const DICTD_CONF conf = ParseDictdConf(c.szText, "f", read);
        EXPECT_EQ(conf.databases.size(), c.nDatabases) << c.szName;
        // An empty szMessage means no message at all is expected. Otherwise only the first one is
        // compared, as further ones may follow.
        if (*c.szMessage) {
            ASSERT_FALSE(conf.messages.empty()) << c.szName;
            EXPECT_EQ(conf.messages[0].rfind(c.szMessage, 0), 0u) << c.szName << ": " << conf.messages[0];
        } else {
            EXPECT_TRUE(conf.messages.empty()) << c.szName << ": " << conf.messages[0];
        }
    }
    // Without a reader even a path the map holds cannot be read. at(0) throws when there is no
    // message, which fails the test, and the full comparison also fixes the "; skipped" ending.
    EXPECT_EQ(ParseDictdConf("include /db.list", "f").messages.at(0), "f:1: include /db.list cannot be read; skipped")
        << "without a reader";
}

// Rules are tried in order and the first match decides. An address no rule matches is denied, but
// an empty rule list lets everyone in.
TEST(DictdConf, AccessRules)
{
    struct Case { const char* szName; const char* szRules; const char* szAddress; bool bAllowed; };
    const Case kCases[] = {
        {"no rules: everyone", "", "10.1.2.3", true},
        {"one allowed address", "allow 127.0.0.1", "127.0.0.1", true},
        {"not listed: denied", "allow 127.0.0.1", "127.0.0.2", false},
        {"first rule wins", "allow 127.0.0.1 deny *", "127.0.0.1", true},
        {"deny all after allow", "allow 127.0.0.1 deny *", "127.0.0.2", false},
        {"deny before allow", "deny 127.0.0.* allow *", "127.0.0.9", false},
        {"star pattern", "allow 10.0.0.*", "10.0.0.77", true},
        {"question mark", "allow 10.0.0.?", "10.0.0.77", false},
        {"stars between parts", "allow 10.*.*.5", "10.20.30.5", true},
        {"star retried after a false start", "allow *.1", "127.0.1.1", true},
        {"many stars fail quickly", "allow *0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*9", "10.0.0.0.0.0.0.0.0.0.0.0.0.0.0", false},
        {"range", "allow 10.0.0.0:10.0.0.255", "10.0.0.200", true},
        {"outside the range", "allow 10.0.0.0:10.0.0.255", "10.0.1.0", false},
        {"netmask", "allow 10.0.0.0/24", "10.0.0.5", true},
        {"outside the netmask", "allow 10.0.0.0/24", "10.0.1.5", false},
        {"netmask of 0 bits", "allow 0.0.0.0/0", "192.168.1.1", true},
        {"bad netmask denies", "allow 10.0.0.0/40", "10.0.0.5", false},
        {"IPv6 literal", "allow ::1", "::1", true},
        {"domain names never match an address", "allow *.example.org", "127.0.0.1", false},
    };
    for (const Case& c : kCases) {
        // The rules pass through the parser first, so this covers parser and matcher together.
        // With empty szRules the text is an access section with nothing in it.
        const DICTD_CONF conf = ParseDictdConf(std::string("access { ") + c.szRules + " }", "f");
        EXPECT_EQ(DictdAccessAllows(conf.access, c.szAddress), c.bAllowed) << c.szName;
    }
}

}  // namespace
