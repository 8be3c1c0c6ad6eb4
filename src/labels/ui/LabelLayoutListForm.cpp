/*
 * Lists the layout files found for one label type and lets the user pick or delete one. The
 * constructor fills m_files and the list widget in the same order, so a widget row is also the
 * index of its file, and both commands look files up that way. Loading only records the full path
 * and accepts the dialog, leaving the caller to read the path afterwards. Deleting keeps the
 * window open.
 */
#include "labels/ui/LabelLayoutListForm.h"

#include "core/AppContext.h"
#include "envelope/EnvelopeLayouts.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

TLabelLayoutListForm::TLabelLayoutListForm(AppContext &context, int type, QWidget *parent)
    : GradientDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("LabelLayoutListForm"));
    setWindowTitle(QStringLiteral("Label Layout Management Form"));
    m_names = new QListWidget;
    m_names->setObjectName(QStringLiteral("lbLayout"));
    connect(m_names, &QListWidget::itemDoubleClicked, this, &TLabelLayoutListForm::LoadClick);
    m_files = layoutFilesFor(context.folders.dataFolder, QLatin1String(kLabelLayoutSuffix),
                             context.settings.flag(ConfigFlag::MetricMode), type,
                             [] { QCoreApplication::processEvents(); });
    for (const QString &file : std::as_const(m_files))
        m_names->addItem(layoutNameOf(file));
    auto button = [this](const char *caption, auto command) {
        auto *b = new QPushButton(QString::fromLatin1(caption));
        connect(b, &QPushButton::clicked, this, command);
        return b;
    };
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(button(" &Load Selected Layout ", &TLabelLayoutListForm::LoadClick));
    buttons->addWidget(button(" &Delete Selected Layout ", &TLabelLayoutListForm::DeleteClick));
    buttons->addWidget(button(" &Cancel ", &QDialog::reject));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_names, 1);
    layout->addLayout(buttons);
}

void TLabelLayoutListForm::LoadClick()
{
    const int row = m_names->currentRow();
    // currentRow() is -1 when nothing is current, and testing it first keeps currentItem() from
    // being used as null. A current row can still be unselected, so the highlight is tested too.
    if (row < 0 || !m_names->currentItem()->isSelected()) {
        m_context.dialogs.inform(QStringLiteral("Select a Layout"), QStringLiteral("Select a Layout first"));
        return;
    }
    const QString path = m_context.folders.dataFile(m_files[row]);
    // The file may have gone since the list was built; the window then stays open with m_chosen
    // unchanged.
    if (!QFile::exists(path)) {
        m_context.dialogs.inform(QStringLiteral("File not found"), path + QStringLiteral("not found"));
        return;
    }
    m_chosen = path;
    accept();
}

void TLabelLayoutListForm::DeleteClick()
{
    const int row = m_names->currentRow();
    if (row < 0 || !m_names->currentItem()->isSelected()) {
        m_context.dialogs.inform(QStringLiteral("Select a layout"), QStringLiteral("Select a Layout first"));
        return;
    }
    if (!m_context.dialogs.confirm(QStringLiteral("Delete Layout?"),
                                   QStringLiteral("Delete ") + m_names->item(row)->text() + u'?',
                                   DialogButtons::YesNo))
        return;
    if (!deleteLayoutFile(m_context.folders.dataFile(m_files[row]), m_context.dialogs))
        return;
    // The same row leaves both lists to keep them in step: after row 1 goes, the former row 2 is
    // row 1 in each. takeItem() hands the item to the caller, hence the delete.
    m_files.removeAt(row);
    delete m_names->takeItem(row);
}

} // namespace envelopia
