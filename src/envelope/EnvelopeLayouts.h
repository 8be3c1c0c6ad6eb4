#pragma once
// Saved envelope layouts: one envelope record per file in the data folder,
// named "<name>~<mode digit>~<envelope digit>.lyt" so that only the layouts
// of the envelope on screen, in the measuring mode in use, are offered.
#include "envelope/EnvelopeSettings.h"
#include "core/FileHelpers.h"

#include <QStringList>

namespace envelopia {

class Dialogs;
class EnvelopeData;

// What a layout name may hold: letters, digits, blanks, hyphens and the six
// characters between Z and a; never a tilde, a dot or a slash, so a name
// always stays a plain file name in the data folder.
inline constexpr char kLayoutNameCharacters[] = "[A-Za-z0-9 \\-\\[\\\\\\]^_`]";
bool isLayoutName(const QString &name);

inline constexpr char kEnvelopeLayoutSuffix[] = ".lyt";
inline constexpr char kLabelLayoutSuffix[] = ".lbt";

// "Party" saved for envelope 2 in USA mode: "Party~0~2.lyt".
QString layoutFileName(const QString &name, bool metric, int number, const char *suffix = kEnvelopeLayoutSuffix);
// The file name without folder, cut before its first "~"; empty without one.
QString layoutNameOf(const QString &path);
// Whether a layout file name belongs to the envelope (or label type) and
// mode: the character after the first "~" is the mode digit and the one two
// places later the envelope or type digit.
bool layoutFits(const QString &fileName, bool metric, int number);
// The data folder's layout files ending in `suffix` (".lyt", ".lbt") for the
// envelope or type and mode, in the order the file system lists them.
// Deletes a saved layout's file (envelope or label): false, after saying
// why, when it stays on the disk; a file already gone counts as deleted.
bool deleteLayoutFile(const QString &path, Dialogs &dialogs);

QStringList layoutFilesFor(const QString &dataFolder, const QString &suffix, bool metric, int number,
                           const PumpEvents &pump = {});

// TEnvLayoutObj: the layout last saved or chosen, and the record moved
// between it and the envelope.
class TEnvLayoutObj {
public:
    explicit TEnvLayoutObj(Dialogs &dialogs) : m_dialogs(dialogs) {}

    QString fileName;

    // Writes the working record as the file's one record (whole or not at
    // all); false after the message.
    bool save(const TEnvelopeSettings &working);
    // Reads the file's record and puts it into the working record and the
    // current slot's stored record; false after the message, nothing applied.
    bool load(EnvelopeData &envelopes);
    const TEnvelopeSettings &record() const { return m_record; }

private:
    Dialogs &m_dialogs;
    TEnvelopeSettings m_record;
};

} // namespace envelopia
