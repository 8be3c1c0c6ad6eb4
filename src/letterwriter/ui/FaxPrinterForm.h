#pragma once
// TFaxPrinterForm: the fax driver is one of the installed printers, picked
// once: clicking a printer asks whether faxes go to it; Yes closes the
// window with that name.
#include <QDialog>

class QListWidget;

namespace envelopia {

class Dialogs;
class HelpService;

inline constexpr int kFaxHelpTopic = 34;

class FaxPrinterForm : public QDialog {
    Q_OBJECT
public:
    FaxPrinterForm(const QString &current, const QStringList &printers, Dialogs &dialogs, HelpService &help,
                   QWidget *parent = nullptr);
    // The printer chosen (after OK).
    QString chosen() const { return m_chosen; }
    QListWidget &printerList() const { return *m_list; }
    void choose(const QString &printer);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Dialogs &m_dialogs;
    HelpService &m_help;
    QListWidget *m_list;
    QString m_chosen;
};

} // namespace envelopia
