#include "platform/ui/HelpViewer.h"
#include "support/TempFolder.h"

#include <QApplication>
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
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        viewer.showContents();
        QPointer<QTextBrowser> window = qobject_cast<QTextBrowser *>(QApplication::topLevelWidgets().last());
        ASSERT_NE(window, nullptr);
        QAction *close = nullptr;
        for (QAction *action : window->actions()) {
            if (action->shortcut() == QKeySequence(key))
                close = action;
        }
        ASSERT_NE(close, nullptr) << qPrintable(QKeySequence(key).toString());
        close->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull() || !window->isVisible());
    }
}

