// ToolDocs.cpp -- the manual page and the completion script from the CLI11
// application: every command (a family's members as "family member"), its
// description, operands and options with their help texts.
#include "ToolDocs.h"

#include <vector>

namespace {

// Text safe in roff: backslashes doubled, a leading '.' or '\'' escaped,
// '-' as the ASCII hyphen-minus.
std::string Roff(const std::string& s)
{
    // Works on one piece of text at a time: "index-mask" becomes "index\-mask" and a single
    // backslash becomes "\e".
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // roff reads a line that begins with '.' or '\'' as a request; the zero-width "\&" in front
    // makes it ordinary text.
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out = "\\&" + out;
    return out;
}

// One runnable command. pApp is borrowed from the application, which must outlive the list.
struct COMMAND_DOC
{
    std::string name;    // "search", "dsl index"
    const CLI::App* pApp;
};

// Walks the command tree depth first and keeps the leaves: a family adds its name to the prefix
// and is not listed itself, so "userdict" with the member "create" yields "userdict create". The
// filter that accepts everything is needed because get_subcommands without one returns just the
// subcommands that were parsed.
void Collect(const CLI::App& app, const std::string& prefix, std::vector<COMMAND_DOC>& out)
{
    for (const CLI::App* pSub : app.get_subcommands([](const CLI::App*) { return true; })) {
        const std::string name = prefix.empty() ? pSub->get_name() : prefix + " " + pSub->get_name();
        const auto members = pSub->get_subcommands([](const CLI::App*) { return true; });
        if (members.empty())
            out.push_back({name, pSub});
        else
            Collect(*pSub, name, out);
    }
}

// Picks either the operands or the dashed options of a command, in the order they were added.
// CLI11 gives a hidden option an empty name, so those drop out here along with --help.
std::vector<const CLI::Option*> Options(const CLI::App& cmd, bool bPositional)
{
    std::vector<const CLI::Option*> list;
    for (const CLI::Option* o : cmd.get_options())
        if (o->get_positional() == bPositional && o->get_name() != "--help" && !o->get_name().empty())
            list.push_back(o);
    return list;
}

}  // namespace

// Builds the page as one string of roff. Text from the command table goes through Roff, while the
// literals here are already escaped and must not go through it again.
std::string ManualPage(const CLI::App& app, const std::string& version)
{
    std::vector<COMMAND_DOC> commands;
    Collect(app, "", commands);
    std::string m;
    m += ".TH QUILLEX 1 \"\" \"quillex " + Roff(version) + "\" \"User Commands\"\n";
    m += ".SH NAME\nquillex \\- look words up in electronic books and dictionaries\n";
    m += ".SH SYNOPSIS\n.B quillex\n.I COMMAND\n[\\fIOPTIONS\\fR] [\\fIOPERANDS\\fR]\n.br\n"
         ".B quillex\n\\-\\-version | \\-\\-help\n";
    m += ".SH DESCRIPTION\n" + Roff(app.get_description()) +
         ". It reads CD\\-ROM electronic books (EB, EPWING), PDIC, DSL, MDict, StarDict and its own user "
         "dictionaries. Without \\-\\-dicts, \\-\\-dict, \\-\\-group or \\-\\-data, the commands that search use "
         "the dictionaries below the folders named in the configuration file, else below those of "
         "$XDG_DATA_HOME/quillex/dicts, ~/.stardict/dic, /usr/share/stardict/dic, /usr/share/dictd and "
         "/usr/share/quillex/dicts that exist.\n";
    m += ".SH COMMANDS\n";
    for (const COMMAND_DOC& c : commands) {
        m += ".SS \"quillex " + Roff(c.name);
        // Optional operands get brackets, so the heading of delete reads "quillex userdict delete
        // FILE [ROW]".
        for (const CLI::Option* o : Options(*c.pApp, true))
            m += " " + Roff(o->get_required() ? o->get_name() : "[" + o->get_name() + "]");
        m += "\"\n" + Roff(c.pApp->get_description()) + "\n";
        for (const CLI::Option* o : Options(*c.pApp, true))
            m += ".TP\n.I " + Roff(o->get_name()) + "\n" + Roff(o->get_description()) + "\n";
        // The dashes are added already escaped and only the bare name goes through Roff; long
        // names come before short ones, separated by commas.
        for (const CLI::Option* o : Options(*c.pApp, false)) {
            std::string names;
            for (const std::string& l : o->get_lnames())
                names += (names.empty() ? "" : ", ") + std::string("\\-\\-") + Roff(l);
            for (const std::string& s : o->get_snames())
                names += (names.empty() ? "" : ", ") + std::string("\\-") + Roff(s);
            m += ".TP\n.B " + names;
            // The placeholder, such as T after --title, appears only for an option with a nonzero
            // type size and a type name.
            if (o->get_type_size() != 0 && !o->get_type_name().empty())
                m += " \" \" \\fI" + Roff(o->get_type_name()) + "\\fR";
            m += "\n" + Roff(o->get_description()) + "\n";
        }
    }
    m += ".SH FILES\n.TP\n$XDG_CONFIG_HOME/quillex/config (else ~/.config/quillex/config)\n"
         "The configuration: lines \"folder = PATH\", \"disable = NAME\", \"enable = NAME\", "
         "\"order = NAME, NAME\", \"method = METHOD\", \"fold = yes|no\"; \"#\" starts a comment. "
         "A bad line is reported with its number and skipped.\n"
         ".TP\n$XDG_DATA_HOME/quillex (else ~/.local/share/quillex)\n"
         "The data folder: the group file TAVOLET.grp, profiles and caches. When it cannot be written, a "
         "run keeps its state in a temporary folder and says so.\n";
    m += ".SH ENVIRONMENT\n.TP\nNO_COLOR\nWhen set and not empty, show prints no colour unless "
         "\\-\\-color always is given.\n";
    m += ".SH EXIT STATUS\n0 success, 1 nothing found or a failure, 2 bad arguments.\n";
    return m;
}

// Writes a bash function whose case statement maps the words typed so far to the subcommands or
// options to offer. The arms are written from general to specific: no command yet, then the
// families, then the runnable commands.
std::string BashCompletion(const CLI::App& app)
{
    std::vector<COMMAND_DOC> commands;
    Collect(app, "", commands);
    std::string top;
    for (const CLI::App* pSub : app.get_subcommands([](const CLI::App*) { return true; }))
        top += (top.empty() ? "" : " ") + pSub->get_name();
    std::string s;
    s += "# bash completion for quillex, written from its command table\n";
    s += "_quillex()\n{\n    local cur=${COMP_WORDS[COMP_CWORD]} cmd=\"\" i\n";
    // Joins the words before the cursor that don't start with '-', leaving out word 0, the tool
    // itself: after "quillex userdict add" cmd is "userdict add". Operands and option values are
    // joined on too.
    s += "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
         "        case ${COMP_WORDS[i]} in -*) ;; *) cmd=\"${cmd:+$cmd }${COMP_WORDS[i]}\" ;; esac\n"
         "    done\n";
    s += "    local opts=\"\" subs=\"\"\n    case $cmd in\n";
    s += "        \"\") subs=\"" + top + "\"; opts=\"--help --version\" ;;\n";
    for (const CLI::App* pSub : app.get_subcommands([](const CLI::App*) { return true; })) {
        // Only families get an arm here. It matches the family name exactly, so once a member is
        // typed the arms below take over.
        const auto members = pSub->get_subcommands([](const CLI::App*) { return true; });
        if (members.empty())
            continue;
        std::string names;
        for (const CLI::App* pMember : members)
            names += (names.empty() ? "" : " ") + pMember->get_name();
        s += "        \"" + pSub->get_name() + "\") subs=\"" + names + "\" ;;\n";
    }
    for (const COMMAND_DOC& c : commands) {
        // Options leaves --help out, so it is put back by hand.
        std::string opts = "--help";
        for (const CLI::Option* o : Options(*c.pApp, false))
            for (const std::string& l : o->get_lnames())
                opts += " --" + l;
        // The star stands outside the quotes and so works as a pattern: "userdict add my.EBD"
        // still matches the arm of "userdict add".
        s += "        \"" + c.name + "\"*) opts=\"" + opts + "\" ;;\n";
    }
    s += "    esac\n";
    // While subcommands are on offer and the word has no dash, only they are completed. Otherwise
    // the options are, with file names added unless the word starts with '-', since an operand may
    // be a path.
    s += "    if [[ $cur == -* || -z $subs ]]; then\n"
         "        COMPREPLY=($(compgen -W \"$opts\" -- \"$cur\"))\n"
         "        [[ -z $subs && $cur != -* ]] && COMPREPLY+=($(compgen -f -- \"$cur\"))\n"
         "    else\n"
         "        COMPREPLY=($(compgen -W \"$subs\" -- \"$cur\"))\n"
         "    fi\n}\ncomplete -F _quillex quillex\n";
    return s;
}
