#pragma once
// Saved label layouts: one label record per file in the data folder, named
// "<name>~<mode digit>~<type digit>.lbt". Only the design of a label
// travels (sizes, positions, fonts, logo, return address, switches); the
// sheet's columns, rows and gaps stay the type's own.
#include "labels/LabelSettings.h"

namespace envelopia {

class Dialogs;

// A label layout's name: letters and digits only.
inline constexpr char kLabelLayoutNameCharacters[] = "[A-Za-z0-9]";
bool isLabelLayoutName(const QString &name);

// Copies the fields a layout carries.
void copyLabelLayoutFields(const TLabelSettings &from, TLabelSettings &to);

// TLabelLayoutObj: the layout file named last, the record as the file holds
// it, and the record exchanged with the label window.
class TLabelLayoutObj {
public:
    explicit TLabelLayoutObj(Dialogs &dialogs) : m_dialogs(dialogs) {}

    QString fileName;
    TLabelSettings live;

    // The layout fields of the live record into the file record, written as
    // the whole file (or not at all); false after the message.
    bool save();
    // The file's record read, its layout fields copied into the live record.
    // False after the message when the file cannot be opened or holds no
    // whole record of finite numbers; nothing is applied then.
    bool load();
    const TLabelSettings &fileRecord() const { return m_file; }

private:
    Dialogs &m_dialogs;
    TLabelSettings m_file;
};

} // namespace envelopia
