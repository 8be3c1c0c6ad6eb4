#pragma once
// The frame the windows that edit a slot's or a label type's lengths share
// (margins, text margins, sheet definition, custom envelope size): a Help
// menu, the parts stacked top to bottom, and a row of commands with Close
// at its end; fields of typed numbers found by name.
#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QDialog;
class QFormLayout;
class QHBoxLayout;
class QLayout;
class QLineEdit;
class QObject;
class QWidget;

namespace envelopia {

// One length field of a record: its control name, caption and member
// (inches), and where a grid puts it (row; 0 left, 1 right), as the
// windows' tables list them.
template <class Record>
struct LengthField {
    const char *name;
    const char *caption;
    float Record::*field;
    int row = 0;
    int column = 0;
};

using WindowCommand = std::pair<QString, std::function<void()>>;
// The commands as buttons in order, a stretch, then " &Close ".
QHBoxLayout *commandRow(QDialog &window, const QList<WindowCommand> &commands);
// A "&Help" menu that runs `help`, the parts (widgets or layouts) one under
// another with the room left below them, and the command row at the foot.
void stackWindow(QDialog &window, const std::function<void()> &help, const QList<QObject *> &parts,
                 QHBoxLayout *commands);
// A field of a typed number, named and captioned, added to `form`.
QLineEdit *numberField(QFormLayout &form, const char *name, const QString &caption);
// The field of `fields` named `name`; null when there is none.
QLineEdit *fieldNamed(const QList<QLineEdit *> &fields, const QString &name);

} // namespace envelopia
