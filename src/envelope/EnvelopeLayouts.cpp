/*
 * Keeps layouts as files whose names carry the mode and envelope digits, so the ones to offer are
 * found without opening any. layoutFileName builds the names that layoutNameOf and layoutFits take
 * apart. TEnvLayoutObj writes the working record to fileName, which the caller sets first, and
 * checks what it reads back before it touches the envelope data.
 */
#include "envelope/EnvelopeLayouts.h"

#include "common/RegularFile.h"

#include "common/AtomicFile.h"
#include "envelope/EnvelopeData.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace envelopia {
namespace {

QChar modeDigit(bool metric)
{
    return metric ? u'1' : u'0';
}

} // namespace

bool isLayoutName(const QString &name)
{
    // Static, so the pattern is built once. The plus after the character set refuses an empty
    // name.
    static const QRegularExpression whole(QStringLiteral("^%1+$").arg(QLatin1String(kLayoutNameCharacters)));
    return whole.match(name).hasMatch();
}

QString layoutFileName(const QString &name, bool metric, int number, const char *suffix)
{
    return name + u'~' + modeDigit(metric) + u'~' + QString::number(number) + QLatin1String(suffix);
}

QString layoutNameOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype tilde = name.indexOf(u'~');
    return tilde < 0 ? QString() : name.left(tilde);
}

bool layoutFits(const QString &fileName, bool metric, int number)
{
    // A name without a tilde has no layout name and fits no envelope.
    const qsizetype p = fileName.indexOf(u'~');
    // Both digits must exist before they are read. In "Party~0~2.lyt" the tilde is at 5, the mode
    // at 6 and the envelope at 8.
    if (p < 0 || p + 3 >= fileName.size())
        return false;
    const QChar mode = fileName[p + 1];
    const QChar envelope = fileName[p + 3];
    // Only one character is compared, so a number above 9 never matches.
    return mode.isDigit() && envelope.isDigit() && mode == modeDigit(metric)
        && envelope.digitValue() == number;
}

QStringList layoutFilesFor(const QString &dataFolder, const QString &suffix, bool metric, int number,
                           const PumpEvents &pump)
{
    QStringList kept;
    // Hidden and system files are listed too; folders below this one are not searched.
    QDirIterator files(dataFolder, {u'*' + suffix}, QDir::Files | QDir::Hidden | QDir::System);
    while (files.hasNext()) {
        const QString name = QFileInfo(files.next()).fileName();
        if (layoutFits(name, metric, number))
            kept << name;
        // Called for each file, kept or not, so a long folder does not hold up the caller's
        // events.
        if (pump)
            pump();
    }
    // By name, as a user looks for one; the folder's own order is no order.
    std::sort(kept.begin(), kept.end(), [](const QString &a, const QString &b) {
        // Names that differ only in case fall back to the exact comparison, which gives them a
        // fixed order: "Party" before "party".
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return kept;
}

bool deleteLayoutFile(const QString &path, Dialogs &dialogs)
{
    QFile file(path);
    // Removing a missing file fails as well, so its absence is checked before an error is
    // reported.
    if (file.remove() || !file.exists())
        return true;
    dialogs.show({QStringLiteral("Not deleted"), QStringLiteral("The layout could not be deleted: ") + file.errorString(),
                  DialogIcon::Warning, DialogButtons::Ok});
    return false;
}

bool TEnvLayoutObj::save(const TEnvelopeSettings &working)
{
    // Taken over before the write, so record() returns the new values even when the write fails.
    m_record = working;
    const AtomicWrite written = writeFileAtomically(fileName, m_record.toBytes());
    if (written)
        return true;
    if (written.outcome == AtomicWrite::NotCreated)
        m_dialogs.inform(QStringLiteral("Can't make file"),
                         QStringLiteral("can't make ") + fileName + QStringLiteral(": ") + written.error);
    else
        m_dialogs.inform(QStringLiteral("Can't make file"),
                         QStringLiteral("Can't make ") + fileName + QStringLiteral(": ") + written.error);
    return false;
}

namespace {

// What a printer sheet can hold: an envelope of 0.5 to 50 inches either way,
// every item placed on it, and a logo of no negative size.
bool fitsAPrinterSheet(const TEnvelopeSettings &r)
{
    // Both limits are included, and NaN fails the comparisons.
    const auto size = [](float v) { return v >= 0.5f && v <= 50.0f; };
    if (!size(r.EnvLength) || !size(r.EnvHeight) || r.LogoWidth < 0 || r.LogoHeight < 0)
        return false;
    // Tests the starting corners only, not how far an item reaches. On an envelope 9.5 long a left
    // of 9.5 passes and 9.6 does not.
    const auto across = [&r](float v) { return v >= 0 && v <= r.EnvLength; };
    const auto down = [&r](float v) { return v >= 0 && v <= r.EnvHeight; };
    return across(r.LogoLeft) && across(r.ReturnLeft) && across(r.AddressLeft) && across(r.BarcodeLeft)
        && across(r.NoteLeft) && down(r.LogoTop) && down(r.ReturnTop) && down(r.AddressTop) && down(r.BarcodeTop)
        && down(r.NoteTop);
}

} // namespace

bool TEnvLayoutObj::load(EnvelopeData &envelopes)
{
    QFile file(fileName);
    if (const FileOpening opening = openRegularFile(file, kLargestDataFile); !opening) {
        m_dialogs.inform(QStringLiteral("Can't open"), QStringLiteral("Can't open ") + fileName);
        return false;
    }
    // The first record, whole, of finite numbers that a printer sheet can
    // hold, or nothing is applied; what follows it is not read (as with
    // label layouts).
    const QByteArray bytes = file.read(TEnvelopeSettings::ByteSize);
    const TEnvelopeSettings read = TEnvelopeSettings::read(bytes);
    // The finite check comes before the sheet check, because a NaN logo size would slip through
    // its "< 0" test.
    if (bytes.size() < TEnvelopeSettings::ByteSize || !hasFiniteNumbers(read) || !fitsAPrinterSheet(read)) {
        m_dialogs.inform(QStringLiteral("Error"), QStringLiteral("Error reading envelope layout File"));
        return false;
    }
    m_record = read;
    envelopes.current() = m_record;
    // Slot 0 means none is selected and would index before the array. The slot changes in memory
    // only; SaveEnvelopeData has to write it to the data file.
    if (envelopes.currentSlot() >= 1)
        envelopes.slot(envelopes.currentSlot()) = m_record;
    return true;
}

} // namespace envelopia
