// Command lines: switches kept in append order so that the order a caller appended them is visible.
#include <cef/cef_command_line.h>

#include <QStringList>

namespace {

// Splits a command line into program, switches and arguments and puts it together again. Both Init
// methods clear the old content and feed the entries to parse(), the Append methods add at the
// end, and GetArgv() rebuilds the list. Switches stay in a vector with duplicates, so lookups
// search from the back, and EngineContext can tell added switches from earlier ones by position.
class CommandLineImpl : public CefCommandLine
{
public:
    bool IsValid() override { return true; }
    bool IsReadOnly() override { return false; }
    CefRefPtr<CefCommandLine> Copy() override
    {
        CefRefPtr<CommandLineImpl> copy = new CommandLineImpl;
        copy->m_program = m_program;
        copy->m_switches = m_switches;
        copy->m_arguments = m_arguments;
        return copy;
    }
    void InitFromArgv(int argc, const char *const *argv) override
    {
        Reset();
        if (argc > 0 && argv && argv[0])
            m_program = argv[0];
        // Shared by the parse() calls of one command line, so that a "--" affects the entries
        // after it.
        bool switchesEnded = false;
        for (int i = 1; i < argc; ++i) {
            if (!argv[i])
                continue;
            parse(argv[i], switchesEnded);
        }
    }
    void InitFromString(const CefString &commandLine) override
    {
        Reset();
        // Spaces are the only separators and quotes have no special meaning; runs of spaces yield
        // no empty entries.
        const QStringList parts = QString::fromStdString(commandLine.ToString()).split(' ', Qt::SkipEmptyParts);
        bool switchesEnded = false;
        for (int i = 0; i < parts.size(); ++i) {
            if (i == 0)
                m_program = parts[i].toStdString();
            else
                parse(parts[i].toStdString(), switchesEnded);
        }
    }
    void Reset() override
    {
        m_program.clear();
        m_switches.clear();
        m_arguments.clear();
    }
    void GetArgv(std::vector<CefString> &argv) override
    {
        argv.clear();
        // The program is entry 0 even when it is empty. Switches come before arguments whatever
        // the input order: "app x --a=1" gives app, --a=1, x.
        argv.push_back(m_program);
        // An empty value is written without the equals sign, so "--a=" comes back as "--a".
        for (const auto &s : m_switches)
            argv.push_back(s.second.empty() ? "--" + s.first : "--" + s.first + "=" + s.second);
        for (const auto &a : m_arguments)
            argv.push_back(a);
    }
    CefString GetCommandLineString() override
    {
        std::vector<CefString> argv;
        GetArgv(argv);
        std::string text;
        for (const auto &a : argv) {
            if (!text.empty())
                text += ' ';
            text += a.ToString();
        }
        return text;
    }
    CefString GetProgram() override { return m_program; }
    void SetProgram(const CefString &program) override { m_program = program.ToString(); }
    bool HasSwitches() override { return !m_switches.empty(); }
    bool HasSwitch(const CefString &name) override { return find(name.ToString()) != nullptr; }
    CefString GetSwitchValue(const CefString &name) override
    {
        // A missing switch and one without a value both give an empty string; HasSwitch() tells
        // them apart.
        const auto *entry = find(name.ToString());
        return entry ? entry->second : std::string();
    }
    void GetSwitches(SwitchMap &switches) override
    {
        switches.clear();
        // A later duplicate overwrites an earlier one, which agrees with what find() returns.
        for (const auto &s : m_switches)
            switches[s.first] = s.second;
    }
    // Adds an entry even if the name exists; the older one stays in the list, but lookups now find
    // this one.
    void AppendSwitch(const CefString &name) override { m_switches.emplace_back(name.ToString(), std::string()); }
    void AppendSwitchWithValue(const CefString &name, const CefString &value) override
    {
        m_switches.emplace_back(name.ToString(), value.ToString());
    }
    bool HasArguments() override { return !m_arguments.empty(); }
    void GetArguments(ArgumentList &arguments) override
    {
        arguments.clear();
        for (const auto &a : m_arguments)
            arguments.push_back(a);
    }
    void AppendArgument(const CefString &argument) override { m_arguments.push_back(argument.ToString()); }

private:
    void parse(const std::string &arg, bool &switchesEnded)
    {
        // The first "--" is dropped, and what follows counts as arguments even if it starts with
        // dashes.
        if (!switchesEnded && arg == "--") {
            switchesEnded = true;
            return;
        }
        // An entry with a single dash, such as "-x", falls through to the arguments.
        if (!switchesEnded && arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            const std::string body = arg.substr(2);
            // Splits at the first equals sign only: "--a=b=c" gives the name a and the value b=c.
            const auto eq = body.find('=');
            if (eq == std::string::npos)
                m_switches.emplace_back(body, std::string());
            else
                m_switches.emplace_back(body.substr(0, eq), body.substr(eq + 1));
            return;
        }
        m_arguments.push_back(arg);
    }
    // The last occurrence of a switch is its value, as on a process command line.
    const std::pair<std::string, std::string> *find(const std::string &name) const
    {
        // With "--a=1 --a=2" this returns the entry holding 2. The pointer leads into m_switches,
        // so it must not be kept across an append or Reset().
        for (auto it = m_switches.rbegin(); it != m_switches.rend(); ++it)
            if (it->first == name)
                return &*it;
        return nullptr;
    }

    std::string m_program;
    std::vector<std::pair<std::string, std::string>> m_switches;
    std::vector<std::string> m_arguments;
    IMPLEMENT_REFCOUNTING(CommandLineImpl);
};

} // namespace

CefRefPtr<CefCommandLine> CefCommandLine::CreateCommandLine()
{
    return new CommandLineImpl;
}
