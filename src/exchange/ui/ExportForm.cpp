/*
 * Asks for a file type, a character set and a target, then writes the whole address book there.
 * Choosing a file runs through a suggested name, a check of the target and one confirmation before
 * the writing starts. The radio buttons are the only store of the choices: the setters check them
 * and the export reads them back. The output is built completely in memory before the target is
 * written, and the outcome is reported in a message.
 */
#include "exchange/ui/ExportForm.h"

#include "addressbook/SortList.h"
#include "common/AtomicFile.h"
#include "exchange/ExportTarget.h"
#include "exchange/VCard.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace envelopia {

// The help service is captured by reference in the menu handler rather than kept as a member. Like
// the book and the dialogs, it must outlive the form.
TExportForm::TExportForm(const TSortList &book, Dialogs &dialogs, HelpService &help, const QString &sender,
                         const QStringList &captions, QWidget *parent)
    : GradientDialog(parent), m_book(book), m_dialogs(dialogs), m_sender(sender), m_captions(captions)
{
    setObjectName(QStringLiteral("ExportForm"));
    setWindowTitle(QStringLiteral("Export to file"));
    auto *menus = new QMenuBar(this);
    QMenu *file = menus->addMenu(QStringLiteral("&File"));
    connect(file->addAction(QStringLiteral("E&Xit")), &QAction::triggered, this, &QDialog::reject);
    connect(menus->addAction(QStringLiteral("&Help")), &QAction::triggered, this, [&help] { help.showContents(); });

    // Builds a titled box with two radio buttons and hands them back through the reference
    // parameters. The first one starts checked, so the defaults are comma and Windows-1252.
    auto choice = [this](const QString &title, QRadioButton *&first, const QString &firstText, QRadioButton *&second,
                         const QString &secondText) {
        auto *box = new QGroupBox(title);
        first = new QRadioButton(firstText);
        second = new QRadioButton(secondText);
        first->setChecked(true);
        auto *group = new QButtonGroup(box);
        group->addButton(first);
        group->addButton(second);
        auto *layout = new QVBoxLayout(box);
        layout->addWidget(first);
        layout->addWidget(second);
        return box;
    };
    QGroupBox *type = choice(QStringLiteral(" Type of file to export"), m_comma, QStringLiteral("Comma Deliminated"),
                             m_tab, QStringLiteral("Tab Deliminated"));
    m_vcard = new QRadioButton(QStringLiteral("vCard 3.0 (address programs and telephones)"));
    type->layout()->addWidget(m_vcard);
    // Comma and tab belong to a button group, so their exclusivity comes from that group and not
    // from the shared box. Without joining it, vCard could be checked together with one of them.
    m_comma->group()->addButton(m_vcard);
    // The book's own 8-bit text, or UTF-8 for programs that expect it.
    QGroupBox *encoding = choice(QStringLiteral(" Characters"), m_windows1252,
                                 QStringLiteral("Windows-1252 (as the book stores them)"), m_utf8,
                                 QStringLiteral("UTF-8"));
    m_converting = new QLabel(QStringLiteral("Converting..."));
    m_converting->setObjectName(QStringLiteral("lblConverting"));
    m_converting->hide();
    auto *select = new QPushButton(QStringLiteral(" &Select file name for export file "));
    connect(select, &QPushButton::clicked, this, &TExportForm::SelectFileClick);
    auto *close = new QPushButton(QStringLiteral(" &Close "));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(select);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *choices = new QHBoxLayout;
    choices->addWidget(type);
    choices->addWidget(encoding);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(choices);
    layout->addWidget(m_converting);
    layout->addLayout(buttons);
}

// Checking one button unchecks the rest of its group, vCard included, so the later call of setType
// and setVCard wins.
void TExportForm::setType(ExportType type)
{
    (type == ExportType::Comma ? m_comma : m_tab)->setChecked(true);
}

void TExportForm::setVCard()
{
    m_vcard->setChecked(true);
}

// Matters for comma and tab files only: exportTo does not read this choice when vCard is checked.
void TExportForm::setEncoding(ExportEncoding encoding)
{
    (encoding == ExportEncoding::Utf8 ? m_utf8 : m_windows1252)->setChecked(true);
}

void TExportForm::SelectFileClick()
{
    const QFileInfo book(m_book.fileName);
    // The name the chosen kind of file goes by, so a spreadsheet or an
    // address program opens it by its name.
    const bool vcard = m_vcard->isChecked();
    const bool comma = m_comma->isChecked();
    const QString suffix = vcard ? QStringLiteral("vcf") : comma ? QStringLiteral("csv") : QStringLiteral("tsv");
    const QString filter = vcard   ? QStringLiteral("vCard files (*.vcf *.VCF);;All files (*)")
                           : comma ? QStringLiteral("Comma-separated files (*.csv *.CSV);;Text files (*.txt *.TXT);;All files (*)")
                                   : QStringLiteral("Tab-separated files (*.tsv *.TSV);;Text files (*.txt *.TXT);;All files (*)");
    // The suggestion keeps the book's folder and replaces only the last suffix: a book called
    // friends.old.dat is offered as friends.old.csv for a comma file.
    FileChoice choice{QStringLiteral("Select an export file name. "), filter, book.absolutePath(),
                      book.completeBaseName() + u'.' + suffix, suffix, true};
    // The export's own question says when a file is replaced, so the file
    // dialog does not ask a second time.
    choice.confirmOverwrite = false;
    const QString path = m_dialogs.chooseFile(choice);
    // An empty path ends the command without a message.
    if (path.isEmpty())
        return;
    // Checked against the book's own path before the confirmation, so a refused target gets its
    // reason and no needless question.
    if (const auto problem = exportTargetProblem(m_book.fileName, path)) {
        m_dialogs.inform(QStringLiteral("Can't make file"), *problem);
        return;
    }
    const QString kind = m_vcard->isChecked()   ? QStringLiteral("vCard")
                         : m_comma->isChecked() ? QStringLiteral("comma deliminated")
                                                : QStringLiteral("tab deliminated");
    // Looked up for the path actually chosen, which may differ from the suggestion. For a new file
    // the text stays empty and the question is shorter.
    const QString replaced = QFileInfo::exists(path)
        ? QStringLiteral("\n\n") + QFileInfo(path).fileName() + QStringLiteral(" exists and will be replaced.")
        : QString();
    if (!m_dialogs.confirm(QStringLiteral("Export"),
                           QStringLiteral("Export current address file to \n") + path + QStringLiteral("\n in ") + kind +
                               QStringLiteral(" format?") + replaced,
                           DialogButtons::YesCancel))
        return;
    exportTo(path);
}

bool TExportForm::exportTo(const QString &path)
{
    BusyCursor busy;
    m_converting->show();
    // Lets the label be painted now, because the conversion that follows keeps this thread busy.
    QCoreApplication::processEvents();
    // The vCard branch takes the sender and the captions and reports 0 changed fields. The text
    // branch takes the separator and the encoding instead.
    const ExportText text =
        m_vcard->isChecked()
            ? ExportText{writeVCards(m_book, m_sender, m_captions), 0}
            : exportBook(m_book, m_comma->isChecked() ? ExportType::Comma : ExportType::Tab,
                         m_utf8->isChecked() ? ExportEncoding::Utf8 : ExportEncoding::Windows1252);
    // Whole or not at all: a full disk leaves no half file behind.
    const AtomicWrite written = writeFileAtomically(path, text.bytes);
    // Hidden before either message opens, so the label does not claim work is going on while the
    // user reads the result.
    m_converting->hide();
    if (!written) {
        m_dialogs.inform(QStringLiteral("Can't make file"),
                         QStringLiteral("Can't make ") + path + QStringLiteral(": ") + written.error);
        return false;
    }
    // The count is that of the whole book, while the other figures come from the conversion just
    // made.
    m_dialogs.inform(QStringLiteral("Lines saved"), exportSummary(m_book.count(), path, text.fieldsChanged,
                                                                  text.writtenAsUtf8Instead));
    return true;
}

} // namespace envelopia
