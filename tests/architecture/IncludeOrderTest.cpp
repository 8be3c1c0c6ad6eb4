// The folders of src/ form one order: a folder includes only from folders
// before it, and windows (ui/, and the program's main()) use models, never
// the reverse. This test
// reads every include of our own headers and names each one that breaks it.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The order, lowest first. Label sheets print the exchange's print list, so
// exchange comes before labels.
const QStringList kFolderOrder = {"common",      "platform", "core",     "contentlists", "printsetup",
                                  "printing",    "addressbook", "envelope", "exchange", "labels",
                                  "letterwriter", "cli",     "tools",    "app"};

struct Place {
    int rank = -1; // -1: not a folder of the order
    bool window = false;
};

// `path` relative to src/: "envelope/ui/MainForm.cpp" or "envelope/ui/MainForm.h".
Place placeOf(const QString &path)
{
    // The program's main() puts the windows up, so it counts as a window.
    const QStringList parts = path.split(u'/');
    const bool window = (parts.size() > 2 && parts[1] == QLatin1String("ui")) || parts.value(0) == QLatin1String("app");
    return {int(kFolderOrder.indexOf(parts.value(0))), window};
}

struct Break {
    int line;
    QString include;
    QString why;
};

QList<Break> includeOrderBreaks(const QString &file, const QString &text)
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    const Place from = placeOf(file);
    QList<Break> breaks;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = include.match(lines[i]);
        if (!m.hasMatch())
            continue;
        const QString target = m.captured(1);
        const Place to = placeOf(target);
        QString why;
        if (from.rank < 0)
            why = QStringLiteral("the folder of this file is not in the folder order");
        else if (to.rank < 0)
            why = QStringLiteral("includes from a folder that is not in the folder order");
        else if (to.rank > from.rank)
            why = QStringLiteral("includes from a later folder");
        else if (to.window && !from.window)
            why = QStringLiteral("a model includes a window");
        if (!why.isEmpty())
            breaks.append({int(i + 1), target, why});
    }
    return breaks;
}

QString describe(const QString &file, const QList<Break> &breaks)
{
    QString out;
    for (const Break &b : breaks)
        out += QStringLiteral("%1:%2: \"%3\": %4\n").arg(file).arg(b.line).arg(b.include, b.why);
    return out;
}

} // namespace

TEST(IncludeOrder, namesEachIncludeThatBreaksTheOrder)
{
    struct Case {
        const char *file;
        const char *text;
        QList<int> brokenLines;
    };
    const Case cases[] = {
        {"printsetup/FeedMethods.h", "#include \"common/Units.h\"\n#include \"platform/PrintCanvas.h\"\n", {}},
        {"printsetup/FeedMethods.h", "#include \"common/Units.h\"\n#include \"envelope/EnvelopeSettings.h\"\n", {2}},
        {"addressbook/SortList.cpp", "#include <QFile>\n  #  include \"addressbook/ui/NoDBFform.h\"\n", {2}},
        {"addressbook/ui/NoDBFform.cpp", "#include \"addressbook/SortList.h\"\n#include \"contentlists/ui/PrefixPopup.h\"\n", {}},
        {"contentlists/ListFiles.cpp", "#include \"addressbook/ui/NoDBFform.h\"\n", {1}},
        {"platform/Dialogs.h", "#include \"support/ScriptedDialogs.h\"\n", {1}},
        {"gadgets/Thing.cpp", "#include \"common/Units.h\"\n", {1}},
        {"app/main.cpp", "#include \"cli/Inspect.h\"\n#include \"envelope/ui/MainForm.h\"\n", {}},
    };
    for (const Case &c : cases) {
        QList<int> lines;
        for (const Break &b : includeOrderBreaks(QLatin1String(c.file), QString::fromLatin1(c.text)))
            lines << b.line;
        EXPECT_EQ(lines, c.brokenLines) << c.file << "\n" << c.text;
    }
}

TEST(IncludeOrder, everyIncludeUnderSrcComesFromAnEarlierFolderOrItsOwn)
{
    const QString root = QStringLiteral(ENVELOPIA_SOURCE_DIR);
    QDirIterator files(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    int read = 0;
    QString report;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
        const QString relative = file.fileName().mid(root.size());
        report += describe(relative, includeOrderBreaks(relative, QString::fromUtf8(file.readAll())));
        ++read;
    }
    ASSERT_GT(read, 0) << "no sources found under " << qPrintable(root);
    EXPECT_TRUE(report.isEmpty()) << qPrintable(report);
}
