#pragma once
// TPrintEditedListForm ("Print Edited List"): the user picks addresses of
// the book into a print list, orders it, prints it or saves it as a new
// address book.
#include "addressbook/AddressBookFile.h"
#include "exchange/PrintList.h"
#include "platform/ui/GradientDialog.h"

#include <array>

class QAction;
class QLineEdit;
class QListWidget;
class QTextEdit;

namespace envelopia {

class Dialogs;
class TSortList;

class TPrintEditedListForm : public GradientDialog {
    Q_OBJECT
public:
    TPrintEditedListForm(const TSortList &book, const AddressCaptions &captions, Dialogs &dialogs,
                         QWidget *parent = nullptr);

    // The list to print once the window closed with " &Print ".
    const TPrintList &printList() const { return m_printList; }
    PrintListOrder order() const;

    void MoveSelectedClick();
    void MoveAllClick();
    void DeleteSelectedClick();
    void DeleteAllClick();
    void PrintClick();
    void GenerateNewBookClick();

    QListWidget *addressList() const { return m_addresses; }
    QListWidget *printListView() const { return m_printRows; }
    QAction *sortItem(PrintListOrder order) const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showEntry(const QString &key);
    void refillPrintRows();

    const TSortList &m_book;
    AddressCaptions m_captions;
    Dialogs &m_dialogs;
    TPrintList m_printList;
    QListWidget *m_addresses;
    QListWidget *m_printRows;
    QTextEdit *m_text;
    std::array<QLineEdit *, 5> m_fields{};
    QAction *m_byFirstLine;
    QAction *m_byLastWord;
    QAction *m_noSort;
};

} // namespace envelopia
