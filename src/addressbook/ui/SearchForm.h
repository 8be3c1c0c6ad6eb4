/*
 * Declares the search dialog, which keeps references to the address list and the message service,
 * so both must outlive it. After the dialog closes, the caller reads result() and addressText() to
 * learn what was chosen.
 */
#pragma once
// TSearchForm: finds the entries whose address lines hold a text.
#include "platform/ui/GradientDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace envelopia {

class Dialogs;
class HelpService;
class TSortList;

class TSearchForm : public GradientDialog {
    Q_OBJECT
public:
    enum class Result { Close, Use, Select };

    TSearchForm(const TSortList &list, Dialogs &dialogs, HelpService &help, QWidget *parent = nullptr);
    Result result() const { return m_result; }
    QString addressText() const;

    void SearchClick();
    // The label window's search offers no "select" result.
    void hideSelectButton();
    void finish(Result result);

    QLineEdit *searchField() const { return m_search; }
    QCheckBox *caseSensitive() const { return m_case; }
    QListWidget *results() const { return m_results; }
    QString countText() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *m_selectButton = nullptr;
    void showResult(int row);

    const TSortList &m_list;
    Dialogs &m_dialogs;
    // The widgets are created in the constructor and belong to the dialog through Qt's parent
    // tree, so nothing here deletes them.
    QLineEdit *m_search;
    QCheckBox *m_case;
    QLabel *m_count;
    QLineEdit *m_first;
    QListWidget *m_results;
    QTextEdit *m_address;
    // Starts as Close, so a new form dismissed with Escape, which bypasses finish, reports that no
    // address was chosen.
    Result m_result = Result::Close;
};

} // namespace envelopia
