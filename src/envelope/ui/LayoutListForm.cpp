/*
 * Lists the layout files found for the current envelope slot, and loads or deletes the chosen one.
 * The constructor fills a list of file names and a list widget in the same order, and both
 * commands use the widget's row as the index into the file names. Each command first checks that a
 * row is really selected. Loading closes the window, while deleting leaves it open for more.
 */
#include "envelope/ui/LayoutListForm.h"

#include "envelope/EnvelopeData.h"
#include "envelope/EnvelopeLayouts.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/ui/PlacedWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

TLayoutListForm::TLayoutListForm(const QString &dataFolder, bool metric, const QString &caption,
                                 TEnvLayoutObj &layout, EnvelopeData &envelopes, Dialogs &dialogs, HelpService &help,
                                 QWidget *parent)
    : GradientDialog(parent), m_dataFolder(dataFolder), m_layout(layout), m_envelopes(envelopes), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("LayoutListForm"));
    setWindowTitle(QStringLiteral("Envelope Layout Management Form"));
    auto *menus = new QMenuBar(this);
    // The help service is captured by reference, so it must outlive the form.
    connect(menus->addAction(QStringLiteral("&Help")), &QAction::triggered, this, [&help] { help.showTopic(52); });
    auto *heading = new QLabel(QStringLiteral("Active Envelope:  ") + caption);
    heading->setObjectName(QStringLiteral("lblEnvStatus"));
    m_names = new QListWidget;
    m_names->setObjectName(QStringLiteral("lbLayout"));
    m_names->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_names, &QListWidget::itemDoubleClicked, this, &TLayoutListForm::LoadClick);
    // The callback handed to the search runs the event loop, so events may be handled while this
    // constructor is still at work.
    m_files = layoutFilesFor(dataFolder, QLatin1String(kEnvelopeLayoutSuffix), metric, envelopes.currentSlot(),
                             [] { QCoreApplication::processEvents(); });
    for (const QString &file : std::as_const(m_files))
        m_names->addItem(layoutNameOf(file));

    // Takes any member function pointer that fits clicked, so the form's own commands and
    // QDialog::reject share it.
    auto button = [this](const char *caption, auto command) {
        auto *b = new QPushButton(QString::fromLatin1(caption));
        connect(b, &QPushButton::clicked, this, command);
        return b;
    };
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(button(" &Load Selected Layout ", &TLayoutListForm::LoadClick));
    buttons->addWidget(button(" &Delete Selected Layout ", &TLayoutListForm::DeleteClick));
    buttons->addWidget(button(" &Cancel ", &QDialog::reject));
    auto *layoutBox = new QVBoxLayout(this);
    layoutBox->setMenuBar(menus);
    layoutBox->addWidget(heading);
    layoutBox->addWidget(m_names, 1);
    layoutBox->addLayout(buttons);
    resizeForFont(*this, {460, 320});
}

bool TLayoutListForm::selectionMissing()
{
    // A list can have a current row that is not selected, so both are tested. The row test comes
    // first because currentItem() is null when there is no current row.
    if (m_names->currentRow() >= 0 && m_names->currentItem()->isSelected())
        return false;
    m_dialogs.inform(QStringLiteral("Select layout"), QStringLiteral("Select a Layout first"));
    return true;
}

void TLayoutListForm::LoadClick()
{
    if (selectionMissing())
        return;
    // The parts are joined without a separator, so the folder text has to bring its own.
    const QString path = m_dataFolder + m_files[m_names->currentRow()];
    // A file that has gone since the list was built leaves the layout object untouched and the
    // window open for another choice.
    if (!QFile::exists(path)) {
        m_dialogs.inform(QStringLiteral("File not found"), path + QStringLiteral("not found"));
        return;
    }
    // load() is given no path, so the name must be set first.
    m_layout.fileName = path;
    if (!m_layout.load(m_envelopes))
        m_dialogs.inform(QStringLiteral("Can't load"), QStringLiteral("Unable to load ") + path);
    accept();
}

void TLayoutListForm::DeleteClick()
{
    if (selectionMissing())
        return;
    const int row = m_names->currentRow();
    const DialogAnswer answer =
        m_dialogs.show({QStringLiteral("Delete layout?"), QStringLiteral("Delete ") + m_names->item(row)->text() + u'?',
                        DialogIcon::Question, DialogButtons::YesNoCancel});
    // No, Cancel and any other answer leave both the file and the list alone.
    if (answer != DialogAnswer::Yes)
        return;
    // A layout that stays on the disk stays in the list.
    if (!deleteLayoutFile(m_dataFolder + m_files[row], m_dialogs))
        return;
    // The same row leaves both lists, or later rows would name the wrong file: after row 1 of
    // three goes, the old row 2 is row 1 in both.
    m_files.removeAt(row);
    // takeItem hands ownership to the caller, so the item must be deleted here.
    delete m_names->takeItem(row);
    // Removing an item makes a neighbour current; clearing that means the next command needs a
    // fresh choice.
    m_names->setCurrentRow(-1);
}

} // namespace envelopia
