#pragma once
// TSelectReturnForm: the return addresses kept, edited, deleted, added, and
// one chosen for an envelope slot or a label sheet.
#include "platform/ui/EightBitInput.h"
#include "platform/ui/GradientDialog.h"

#include <optional>

class QListWidget;
class QPushButton;

namespace envelopia {

class Dialogs;
class HelpService;
class ReturnAddressList;

class TSelectReturnForm : public GradientDialog {
    Q_OBJECT
public:
    // `title`: "Select Return Address for: " + the slot's or sheet's caption.
    TSelectReturnForm(ReturnAddressList &list, const QString &title, Dialogs &dialogs, HelpService &help,
                      QWidget *parent = nullptr);

    // The chosen name once the window closed with " &Use Selected Return Address ".
    std::optional<QString> chosenName() const { return m_chosen; }

    void selectName(const QString &name);
    void SaveChangesClick();
    void DeleteClick();
    void AddNewClick();
    void UseSelectedClick();

    QListWidget *names() const { return m_names; }
    EightBitTextEdit *returnMemo() const { return m_memo; }
    QPushButton *useButton() const { return m_use; }

private:
    void refill();
    void showSelected();
    QString selectedName() const;
    // Use Selected is offered only while an entry is selected.
    void offerUse();

    ReturnAddressList &m_list;
    Dialogs &m_dialogs;
    HelpService &m_help;
    QListWidget *m_names;
    EightBitTextEdit *m_memo;
    QPushButton *m_use = nullptr;
    std::optional<QString> m_chosen;
};

} // namespace envelopia
