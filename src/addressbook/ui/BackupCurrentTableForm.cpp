/*
 * Asks for a destination folder and backs up the address book file named at construction. The
 * folder field is the one source for the backup: the settings fill it at first, Browse or typing
 * changes it, and BackupClick reads it. The form keeps its own copy of the book's name but only a
 * reference to the context, which must outlive it.
 */
#include "addressbook/ui/BackupCurrentTableForm.h"

#include "addressbook/BookBackup.h"
#include "core/AppContext.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "platform/ui/PlacedWindow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

TBackupCurrentTableForm::TBackupCurrentTableForm(AppContext &context, const QString &book, QWidget *parent)
    : GradientDialog(parent), m_context(context), m_book(book)
{
    setObjectName(QStringLiteral("BackupCurrentTableForm"));
    setWindowTitle(QStringLiteral("Backup Current Table"));
    auto *explanation = new QLabel(
        QStringLiteral("You can back up the current address book file to the location shown below.\nPress the Browse "
                       "button to select a different location.\n\nEnvelopia can back up to fixed or removable drives, "
                       "except CD drives.\n\nIt is safest to back up to a drive other than the one where the program "
                       "is located.\nIf that isn't possible, select a different folder."));
    explanation->setWordWrap(true);
    m_folder = new QLineEdit;
    m_folder->setObjectName(QStringLiteral("edFolder"));
    // A remembered folder that is gone, such as one on an unplugged drive, is not offered; the
    // field then starts empty.
    if (QFileInfo(context.settings.addressBackupDir).isDir())
        m_folder->setText(context.settings.addressBackupDir);
    auto *browse = new QPushButton(QStringLiteral("Browse for Destination"));
    connect(browse, &QPushButton::clicked, this, &TBackupCurrentTableForm::BrowseClick);
    auto *backup = new QPushButton(QStringLiteral("Backup Database Table"));
    connect(backup, &QPushButton::clicked, this, &TBackupCurrentTableForm::BackupClick);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(backup);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    // The name shown is the one given at construction and does not follow a later change of the
    // current book.
    layout->addWidget(new QLabel(QStringLiteral(" Back up: ") + book));
    layout->addWidget(explanation);
    layout->addLayout(folderRow);
    layout->addLayout(buttons);
    resizeForFont(*this, {520, 300});
}

void TBackupCurrentTableForm::BrowseClick()
{
    // Browsing starts from the folder in the settings, not from what is typed in the field. If
    // that folder no longer exists the start is left empty.
    const QString start = QFileInfo(m_context.settings.addressBackupDir).isDir() ? m_context.settings.addressBackupDir
                                                                                 : QString();
    FileChoice choice{QStringLiteral("Select Folder"), {}, start, {}, {}, false};
    choice.chooseFolder = true;
    const QString chosen = m_context.dialogs.chooseFile(choice);
    // An empty answer means no folder was chosen, and what the field held before stays.
    if (!chosen.isEmpty())
        m_folder->setText(chosen);
}

void TBackupCurrentTableForm::BackupClick()
{
    // Lives until the method returns, so the busy state covers the whole backup and ends on
    // success and failure alike.
    BusyCursor busy;
    // Spaces around a typed path are dropped: " /mnt/usb " is passed on as "/mnt/usb". With a
    // result other than Saved the form stays open, so the user can pick another folder and try
    // again.
    if (backUpBook(m_context, m_book, m_folder->text().trimmed()) == BackupResult::Saved)
        accept();
}

} // namespace envelopia
