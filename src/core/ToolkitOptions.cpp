/*
 * Sorts the command line into toolkit options and the program's own arguments in one pass from
 * left to right. Names are compared in their one-dash form, but arguments are stored as typed. For
 * "--style Fusion a.txt", toolkit receives "--style" and "Fusion", and own receives "a.txt".
 */
#include "core/ToolkitOptions.h"

#include <array>

namespace envelopia {
namespace {

// The toolkit's options, written with one dash; it takes two as well.
constexpr std::array kWithValue = {"-style", "-stylesheet", "-platform", "-platformpluginpath", "-platformtheme",
                                   "-plugin", "-display", "-qwindowgeometry", "-geometry", "-qwindowtitle",
                                   "-title", "-qwindowicon", "-session", "-name", "-dialogs"};
constexpr std::array kAlone = {"-reverse", "-nograb", "-dograb", "-sync", "-widgetcount", "-visual"};

template <std::size_t N>
bool among(const std::array<const char *, N> &names, const QString &option)
{
    for (const char *name : names) {
        if (option == QLatin1String(name))
            return true;
    }
    return false;
}

} // namespace

ProgramArguments separateToolkitOptions(const QStringList &arguments)
{
    ProgramArguments out;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // "--style" is "-style"; "-style=Fusion" carries its value.
        const QString option = argument.startsWith(QLatin1String("--")) ? argument.mid(1) : argument;
        const QString name = option.section(u'=', 0, 0);
        if (among(kWithValue, name)) {
            out.toolkit << argument;
            if (option.contains(u'='))
                continue;
            // At the end of the line the option still stays in toolkit, and missingValue records
            // it for the caller.
            if (i + 1 >= arguments.size()) {
                out.missingValue = argument;
                continue;
            }
            // The next argument is taken as the value even when it begins with a dash, and the
            // increment keeps the loop from sorting it again.
            out.toolkit << arguments[++i];
        } else if (among(kAlone, option)) {
            out.toolkit << argument;
        } else {
            out.own << argument;
        }
    }
    return out;
}

} // namespace envelopia
