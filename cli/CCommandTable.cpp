// CCommandTable.cpp -- parsing and dispatch of the quillex tool's commands.
// CLI11 does the parsing and writes the help; the messages for bad arguments
// stay the tool's own ("unknown option '--x' for list", "--dicts needs a
// value"), so CLI11's errors are translated here. Commands accept unknown
// options while parsing and are checked afterwards, which lets the message
// name the command. Words after "--" are given to the command's operands
// after the parse. Each error is followed by the help of the command (or of
// the tool) on standard error, exit status 2. A word in brackets ("[ab]",
// a pattern) is taken whole: CLI11 would read it as a list of values and
// split it at its commas.
#include "CCommandTable.h"

#include <algorithm>
#include <cstdio>

#include "CliArgs.h"

CCommandTable::CCommandTable(CLI::App& app) : m_app(app)
{
    m_app.get_formatter()->label("Usage", "usage");
    m_app.get_formatter()->label("SUBCOMMAND", "COMMAND");
    m_app.require_subcommand(0, 1);
}

CCommandTable::~CCommandTable() = default;

CLI::App& CCommandTable::Add(CLI::App& parent, const std::string& name, const std::string& help,
                             COMMAND_HANDLER handler)
{
    CLI::App* pApp = parent.add_subcommand(name, help);
    pApp->group("Commands");
    pApp->allow_extras();
    m_commands.push_back({pApp, std::move(handler)});
    return *pApp;
}

CLI::App& CCommandTable::Add(const std::string& name, const std::string& help, COMMAND_HANDLER handler)
{
    return Add(m_app, name, help, std::move(handler));
}

CLI::App& CCommandTable::AddFamily(const std::string& name, const std::string& help)
{
    CLI::App* pApp = m_app.add_subcommand(name, help);
    pApp->group("Commands");
    pApp->require_subcommand(1, 1);
    return *pApp;
}

namespace {

// The help of cmd with its whole name ("quillex dsl index").
std::string HelpOf(const CLI::App& cmd)
{
    std::string path;
    for (const CLI::App* p = cmd.get_parent(); p; p = p->get_parent())
        path = p->get_name() + (path.empty() ? "" : " ") + path;
    return cmd.help(path);
}

// Appended to a word in brackets before the parse, so that CLI11 does not
// take it for a list of values; taken off again afterwards.
constexpr char kWholeMark = '\x1f';

bool InBrackets(const std::string& s)
{
    return s.size() >= 2 && s.front() == '[' && s.back() == ']';
}

std::string Unmarked(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), kWholeMark), s.end());
    return s;
}

// Gives o the words as they stand (its list option off, so that words in
// brackets stay whole) and stores them in its variable.
void GiveWhole(CLI::Option& o, const std::vector<std::string>& words)
{
    const bool bList = o.get_allow_extra_args();
    o.allow_extra_args(false);
    for (const std::string& w : words)
        o.add_result(w);
    o.allow_extra_args(bList);
}

// Takes the marks off the words o was given, and stores them again.
void TakeMarksOff(CLI::Option& o)
{
    std::vector<std::string> words = o.results();
    bool bMarked = false;
    for (std::string& w : words)
        if (!w.empty() && w.back() == kWholeMark) {
            w.pop_back();
            bMarked = true;
        }
    if (!bMarked)
        return;
    o.clear();
    GiveWhole(o, words);
    o.run_callback();
}

}  // namespace

int CCommandTable::BadArguments(const CLI::App& where, const std::string& message) const
{
    std::fprintf(stderr, "quillex: %s\n%s", Unmarked(message).c_str(), HelpOf(where).c_str());
    return kExitUsage;
}

std::string CCommandTable::Message(const CLI::ParseError& e, const std::string& first) const
{
    std::string what = e.what();
    // "NAME: 1 required TEXT missing", "NAME was given a disallowed flag override"
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        std::string name = what.substr(0, what.find_first_of(": "));
        if (what.find("flag override") != std::string::npos)
            return (name.compare(0, 1, "-") == 0 ? name : "--" + name) + " takes no value";
        return name + " needs a value";
    }
    // "NAME: message of the validator"
    if (dynamic_cast<const CLI::ValidationError*>(&e)) {
        size_t colon = what.find(": ");
        return colon == std::string::npos ? what : what.substr(colon + 2);
    }
    // The tool and the families take no operands: the word was no command.
    if (dynamic_cast<const CLI::ExtrasError*>(&e) && !first.empty()) {
        if (first.size() > 1 && first[0] == '-')
            return "unknown option '" + first.substr(0, first.find('=')) + "'";
        return "unknown command '" + first + "'";
    }
    if (dynamic_cast<const CLI::RequiredError*>(&e) && m_app.get_subcommands().size() == 1)
        return m_app.get_subcommands()[0]->get_name() + " needs a command";
    return what;
}

int CCommandTable::Run(int argc, const char* const* argv)
{
    // Everything after the first "--" is an operand of the command. CLI11
    // hands such words to the tool rather than the command once the command
    // has an operand, so they are kept back here and given to the command's
    // operands after the parse.
    m_arguments.assign(argv + 1, argv + argc);
    std::vector<std::string> args;
    std::vector<std::string> trailing;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--") {
            trailing.assign(argv + i + 1, argv + argc);
            break;
        }
        args.push_back(argv[i]);
        if (InBrackets(args.back()))
            args.back() += kWholeMark;
    }
    // Operands given after "--" may be required ones: they are checked
    // once those words are given to them.
    std::vector<CLI::Option*> heldRequired;
    if (!trailing.empty()) {
        for (const COMMAND& c : m_commands)
            for (CLI::Option* o : c.pApp->get_options([](const CLI::Option* p) { return p->get_positional(); }))
                if (o->get_required()) {
                    o->required(false);
                    heldRequired.push_back(o);
                }
    }
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        m_app.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        return m_app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return m_app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return m_app.exit(e);
    } catch (const CLI::ParseError& e) {
        // The word CLI11 did not expect: the first one, or for a family the
        // first one its members did not take.
        std::vector<CLI::App*> chosen = m_app.get_subcommands();
        CLI::App& where = chosen.empty() ? m_app : *chosen.back();
        std::vector<std::string> left = where.remaining();
        std::string first = !chosen.empty() && !left.empty() ? left[0] : args.empty() ? "" : args[0];
        return BadArguments(where, Message(e, first));
    }
    // The innermost command given: families come before their members.
    const COMMAND* pCommand = nullptr;
    for (const COMMAND& c : m_commands)
        if (c.pApp->parsed())
            pCommand = &c;
    if (!pCommand)
        return BadArguments(m_app, "no command given");
    for (CLI::App* p = pCommand->pApp; p; p = p->get_parent())
        for (CLI::Option* o : p->get_options())
            try {
                TakeMarksOff(*o);
            } catch (const CLI::ParseError& e) {
                return BadArguments(*pCommand->pApp, Message(e, std::string()));
            }
    // Left over: unknown options, and operands of a command that takes none.
    CLI::App& cmd = *pCommand->pApp;
    std::vector<std::string> left = cmd.remaining();
    for (std::string& extra : left)
        extra = Unmarked(extra);
    const std::string& name = cmd.get_name();
    for (const std::string& extra : left) {
        if (extra.size() > 1 && extra[0] == '-')
            return BadArguments(cmd, "unknown option '" + extra.substr(0, extra.find('=')) + "' for " + name);
    }
    std::vector<CLI::Option*> operands = cmd.get_options([](const CLI::Option* o) { return o->get_positional(); });
    left.insert(left.end(), trailing.begin(), trailing.end());
    if (!left.empty() && operands.empty())
        return BadArguments(cmd, name + " takes no operands: '" + left[0] + "'");
    // The words after "--" fill the operands not given yet, in order; the
    // last operand takes what is left.
    size_t nNext = 0;
    for (size_t k = 0; k < operands.size() && nNext < trailing.size(); ++k) {
        CLI::Option* pOperand = operands[k];
        const bool bLast = k + 1 == operands.size();
        size_t nHave = pOperand->count();
        const size_t nRoom = size_t(std::max(pOperand->get_items_expected_max(), 1));
        if (!bLast && nHave >= nRoom)
            continue;
        std::vector<std::string> words;
        while (nNext < trailing.size() && (bLast || nHave < nRoom)) {
            words.push_back(trailing[nNext++]);
            ++nHave;
        }
        const bool bAdded = !words.empty();
        GiveWhole(*pOperand, words);
        if (!bAdded)
            continue;
        try {
            pOperand->run_callback();
        } catch (const CLI::ParseError& e) {
            return BadArguments(cmd, Message(e, std::string()));
        }
    }
    for (CLI::Option* o : heldRequired) {
        o->required(true);
        if (o->count() == 0 && std::find(operands.begin(), operands.end(), o) != operands.end())
            return BadArguments(cmd, o->get_name() + " is required");
    }
    int status = pCommand->handler();
    if (status == kExitUsage)
        std::fputs(HelpOf(cmd).c_str(), stderr);
    return status;
}
