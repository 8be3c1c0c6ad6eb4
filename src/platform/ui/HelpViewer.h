#pragma once
// Shows the shipped help pages in a browser window of the program's own.
#include "platform/HelpService.h"

#include <QPointer>

class QTextBrowser;

namespace envelopia {

class HelpViewer : public HelpService {
public:
    explicit HelpViewer(QString programFolder) : m_programFolder(std::move(programFolder)) {}
    ~HelpViewer() override;
    void showTopic(int topic) override;
    void showContents() override;
    void closeAll() override;
    // The page shown last, for the window and its tests.
    QString currentPage() const { return m_currentPage; }

private:
    void showPage(const QString &page);

    QString m_programFolder;
    QString m_currentPage;
    QPointer<QTextBrowser> m_window;
};

} // namespace envelopia
