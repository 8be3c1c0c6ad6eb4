/*
 * Turns a topic number or a request for the contents into a page path under the program folder and
 * shows that page in a single browser window. The window is built on first use, reused while open
 * and built again after it was closed.
 */
#include "platform/ui/HelpViewer.h"

#include "platform/ui/MenuBarCommand.h"

#include <QTextBrowser>
#include <QUrl>

namespace envelopia {

HelpViewer::~HelpViewer()
{
    closeAll();
}

void HelpViewer::showTopic(int topic)
{
    showPage(helpPagePath(m_programFolder, topic));
}

void HelpViewer::showContents()
{
    showPage(helpContentsPath(m_programFolder));
}

void HelpViewer::closeAll()
{
    // Closing deletes the window and thereby nulls the QPointer, so with no help open this deletes
    // null, which does nothing.
    delete m_window;
}

void HelpViewer::showPage(const QString &page)
{
    if (!m_window) {
        m_window = new QTextBrowser;
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->setObjectName(QStringLiteral("HelpViewer"));
        m_window->setWindowTitle(QStringLiteral("Envelopia Help"));
        m_window->setOpenExternalLinks(true);
        m_window->resize(640, 520);
        // Closed as a reading window is: Escape or Ctrl+W.
        for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
            addWindowKey(m_window, keys, [window = m_window.data()] { window->close(); });
    }
    m_currentPage = page;
    m_window->setSource(QUrl::fromLocalFile(page));
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace envelopia
