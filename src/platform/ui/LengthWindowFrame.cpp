/*
 * Builds the common parts of the length windows from layouts. commandRow() makes the button row
 * without a parent, and stackWindow() then installs the outer layout, which gives the row and the
 * parts their place in the window. Fields made by numberField() carry an object name, by which
 * fieldNamed() finds them again.
 */
#include "platform/ui/LengthWindowFrame.h"

#include "platform/ui/NumberEntry.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

QHBoxLayout *commandRow(QDialog &window, const QList<WindowCommand> &commands)
{
    auto *row = new QHBoxLayout;
    for (const auto &[caption, command] : commands) {
        auto *button = new QPushButton(caption);
        // With the window as context, the connection ends when the window is destroyed, so the
        // command cannot run after that.
        QObject::connect(button, &QPushButton::clicked, &window, command);
        row->addWidget(button);
    }
    row->addStretch(1);
    auto *close = new QPushButton(QStringLiteral(" &Close "));
    QObject::connect(close, &QPushButton::clicked, &window, &QDialog::accept);
    row->addWidget(close);
    return row;
}

void stackWindow(QDialog &window, const std::function<void()> &help, const QList<QObject *> &parts,
                 QHBoxLayout *commands)
{
    auto *menus = new QMenuBar(&window);
    QObject::connect(menus->addAction(QStringLiteral("&Help")), &QAction::triggered, &window, help);
    auto *layout = new QVBoxLayout(&window);
    layout->setMenuBar(menus);
    for (QObject *part : parts) {
        // A part that is neither a widget nor a layout, or is null, is passed over.
        if (auto *widget = qobject_cast<QWidget *>(part))
            layout->addWidget(widget);
        else if (auto *inner = qobject_cast<QLayout *>(part))
            layout->addLayout(inner);
    }
    // Takes up the spare height, so the parts stay together at the top and the commands at the
    // foot.
    layout->addStretch(1);
    layout->addLayout(commands);
}

QLineEdit *numberField(QFormLayout &form, const char *name, const QString &caption)
{
    auto *field = new QLineEdit;
    field->setObjectName(QLatin1String(name));
    acceptNumberKeysOnly(field);
    form.addRow(caption, field);
    return field;
}

QLineEdit *fieldNamed(const QList<QLineEdit *> &fields, const QString &name)
{
    for (QLineEdit *field : fields) {
        if (field->objectName() == name)
            return field;
    }
    // Reached when no name matches, so callers must expect null; of two fields with the same name
    // the first one wins.
    return nullptr;
}

} // namespace envelopia
