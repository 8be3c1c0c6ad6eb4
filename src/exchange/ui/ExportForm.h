#pragma once
// TExportForm ("Export to file"): the current address book written as a
// comma- or tab-separated text file for other programs.
#include "exchange/AddressExport.h"
#include "platform/ui/GradientDialog.h"

class QLabel;
class QRadioButton;

namespace envelopia {

class Dialogs;
class HelpService;
class TSortList;

class TExportForm : public GradientDialog {
    Q_OBJECT
public:
    // `sender` is the user's country code: a vCard's addresses are read by
    // their country's format as seen from there.
    // `captions` name the book's optional fields, which say the vCard
    // property each goes to.
    TExportForm(const TSortList &book, Dialogs &dialogs, HelpService &help, const QString &sender,
                const QStringList &captions, QWidget *parent = nullptr);

    void setType(ExportType type);
    // vCard 3.0 files instead of text.
    void setVCard();
    void setEncoding(ExportEncoding encoding);
    // The save dialog, the question, then the file.
    void SelectFileClick();
    // Writes the file whole or not at all; false after the message.
    bool exportTo(const QString &path);

private:
    const TSortList &m_book;
    Dialogs &m_dialogs;
    QString m_sender;
    QStringList m_captions;
    QRadioButton *m_comma;
    QRadioButton *m_tab;
    QRadioButton *m_vcard;
    QRadioButton *m_windows1252;
    QRadioButton *m_utf8;
    QLabel *m_converting;
};

} // namespace envelopia
