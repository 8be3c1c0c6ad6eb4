#pragma once
// TFileSearcherForm ("File Search"): finds address books on disk and opens
// the chosen one as the current book. The walk runs on a worker thread;
// this window only shows its progress and results.
#include "addressbook/BookSearch.h"
#include "platform/BusyCursor.h"
#include "platform/ui/GradientDialog.h"

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;

namespace envelopia {

struct AppContext;
class AddressBookDocument;

class TFileSearcherForm : public GradientDialog {
    Q_OBJECT
public:
    TFileSearcherForm(AppContext &context, AddressBookDocument &document, QWidget *parent = nullptr);
    ~TFileSearcherForm() override;

    // The four start buttons.
    void SearchDocumentsClick();
    void SearchCurrentDriveClick();
    void SearchProgramFolderClick();
    void SelectFoldersClick();
    void CancelSearchClick();
    void OpenSelectedClick();

    void searchFrom(const QString &root);
    bool searching() const { return m_search.running(); }
    // How many finds the list takes (smaller in tests).
    void setCapacity(qsizetype capacity) { m_capacity = capacity; }

    QListWidget *results() const { return m_results; }
    QLabel *actionLine() const { return m_action; }
    QLabel *folderLine() const { return m_folder; }
    QPushButton *openButton() const { return m_open; }

signals:
    // A found book became the current one.
    void bookOpened();

protected:
    void done(int result) override;

private:
    void showEnd(BookSearchEnd end);
    void openResult(const QString &path);
    void stopSearch();
    void setSearching(bool on);

    AppContext &m_context;
    AddressBookDocument &m_document;
    BookSearch m_search;
    qsizetype m_capacity = BookSearch::kCapacity;
    std::optional<BusyCursor> m_busy;
    QList<QPushButton *> m_startButtons;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_open = nullptr;
    QLabel *m_action = nullptr;
    QLabel *m_folder = nullptr;
    QListWidget *m_results = nullptr;
};

} // namespace envelopia
