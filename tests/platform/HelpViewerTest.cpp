/*
 * Checks the help window twice over: with small pages written to a temporary folder, for how
 * topics open and how the window closes, and with the shipped pages, for completeness. The last
 * test ties the sources to the help folder. It collects topic numbers from the code by pattern,
 * asks for a page for each, then follows the links from page to page.
 */
#include "platform/ui/HelpViewer.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QAction>
#include <QPointer>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace envelopia;

TEST(HelpViewer, opensTheTopicPageOrTheContents)
{
    test::TempFolder dir;
    dir.write(QStringLiteral("help/index.html"), "<h1>Contents</h1>");
    dir.write(QStringLiteral("help/44.html"), "<h1>Envelope feed</h1><p>How the printer takes envelopes.</p>");
    HelpViewer viewer(dir.path());

    viewer.showTopic(44);
    EXPECT_EQ(viewer.currentPage(), dir.path(QStringLiteral("help/44.html")));
    auto *window = qobject_cast<QTextBrowser *>(QApplication::topLevelWidgets().last());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->toPlainText().contains(QStringLiteral("How the printer takes envelopes.")));

    // No page 999 was written, so the viewer has to fall back on the contents instead of showing
    // nothing.
    viewer.showTopic(999);
    EXPECT_EQ(viewer.currentPage(), dir.path(QStringLiteral("help/index.html")));
    viewer.closeAll();
}

TEST(HelpViewer, theShippedPagesHaveAContentsPage)
{
    EXPECT_TRUE(QFile::exists(helpContentsPath(QStringLiteral(ENVELOPIA_PROGRAM_DIR))));
    EXPECT_TRUE(QFile::exists(helpPagePath(QStringLiteral(ENVELOPIA_PROGRAM_DIR), 44)));
}

TEST(HelpViewer, escapeOrCtrlWClosesIt)
{
    test::TempFolder dir;
    dir.write(QStringLiteral("help/index.html"), "<h1>Contents</h1>");
    HelpViewer viewer(dir.path());
    // Both entries of the list must have the same type: the bare Escape key is wrapped by hand,
    // while CTRL | W is already a key combination.
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        viewer.showContents();
        // The guarded pointer turns null if closing deletes the window, so the check at the end of
        // the loop can accept a deleted window as well as a hidden one.
        QPointer<QTextBrowser> window = qobject_cast<QTextBrowser *>(QApplication::topLevelWidgets().last());
        ASSERT_NE(window, nullptr);
        QAction *close = nullptr;
        for (QAction *action : window->actions()) {
            if (action->shortcut() == QKeySequence(key))
                close = action;
        }
        ASSERT_NE(close, nullptr) << qPrintable(QKeySequence(key).toString());
        close->trigger();
        // Deferred deletes wait for an event loop, and none is running here, so they are delivered
        // by name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull() || !window->isVisible());
    }
}


// Every topic the program opens has its page in the shipped help, every link
// of every page leads to a page that is there, and the contents page reaches
// every page. The topics are read from the program's sources, where the
// windows name them.
TEST(HelpViewer, everyTopicTheProgramOpensHasAPageAndEveryLinkLeadsSomewhere)
{
    QSet<int> topics;
    // Three ways of naming a topic are known: showTopic(44), HelpTopic = 44; and a DialogStyle
    // value followed by ", 44}". One match fills just one of the three groups, hence the loop over
    // them below. A new way of writing a topic needs its own branch here, or its page goes
    // unchecked.
    const QRegularExpression opened(QStringLiteral(
        R"(showTopic\((\d+)\)|HelpTopic = (\d+);|DialogStyle::\w+, (\d+)\})"));
    QDirIterator sources(QStringLiteral(ENVELOPIA_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                         QDir::Files, QDirIterator::Subdirectories);
    while (sources.hasNext()) {
        QFile file(sources.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = opened.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            for (int group = 1; group <= 3; ++group) {
                if (!m.captured(group).isEmpty())
                    topics.insert(m.captured(group).toInt());
            }
        }
    }
    // Without this floor a wrong folder or an outdated pattern would give an empty set, and the
    // loop below would pass without checking anything.
    ASSERT_GE(topics.size(), 15) << "the topics were not found in the sources";
    const QString program = QStringLiteral(ENVELOPIA_PROGRAM_DIR);
    for (const int topic : topics)
        EXPECT_TRUE(QFile::exists(helpPagePath(program, topic))) << "no page for topic " << topic;

    const QDir help(program + QStringLiteral("help"));
    // Links and pictures alike.
    const QRegularExpression link(QStringLiteral(R"re((?:href|src)="([^"#:]+)")re"));
    QSet<QString> reached;
    for (const QString &page : help.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QFile file(help.filePath(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        if (page != u"index.html") {
            EXPECT_TRUE(text.contains(QLatin1String("href=\"index.html\""))) << qPrintable(page) << " leads back";
        }
        for (auto match = link.globalMatch(text); match.hasNext();) {
            const QString target = match.next().captured(1);
            EXPECT_TRUE(help.exists(target)) << qPrintable(page) << " links to the missing " << qPrintable(target);
            // Only links on the contents page count, so a page reached solely through another page
            // still fails below.
            if (page == u"index.html" && target.endsWith(u".html"))
                reached.insert(target);
        }
    }
    for (const QString &page : help.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        if (page != u"index.html") {
            EXPECT_TRUE(reached.contains(page)) << "the contents do not list " << qPrintable(page);
        }
    }
}
