/*
 * Holds the label records of the current mode in memory and moves them to and from disk: the
 * records as one fixed-size group in a data file, the paper codes in a profile file. The mode is
 * set before anything is loaded, because the path, the defaults and the profile section all depend
 * on it. Saving writes the records, then the papers, and emits saved() whatever the outcome. A
 * data file that exists but can't be opened blocks saving until another load clears the mark.
 */
#include "labels/LabelData.h"

#include "common/RegularFile.h"

#include "common/AtomicFile.h"
#include "common/DamagedFiles.h"
#include "common/RecordGroups.h"
#include "core/AppContext.h"
#include "envelope/EnvelopeTypes.h"
#include "platform/Dialogs.h"
#include "platform/PrintCanvas.h"
#include "common/FileError.h"
#include "platform/ProfileFile.h"

#include <QFile>
#include <QFileInfo>

namespace envelopia {

// A record goes to its file position, which need not equal its type number: position 3 starts at
// byte 3 * 716 = 2148 of the 5728-byte group.
QByteArray labelDataBytes(const LabelRecords &records)
{
    QByteArray bytes(kLabelGroupSize, '\0');
    for (int type = 0; type < kLabelTypeCount; ++type)
        records[std::size_t(type)].write(bytes, labelFilePosition(type) * TLabelSettings::ByteSize);
    return bytes;
}

LabelDataReading readLabelData(QIODevice &file, bool metric)
{
    LabelDataReading reading;
    const LastRecordGroup last = readLastRecordGroup(file, kLabelGroupSize);
    if (!last.bytes.isEmpty()) {
        for (int type = 0; type < kLabelTypeCount; ++type)
            reading.records[std::size_t(type)] =
                TLabelSettings::read(last.bytes, labelFilePosition(type) * TLabelSettings::ByteSize);
        reading.groupFound = true;
    }
    reading.damaged = last.damaged;
    // Tested last so that damage wins: the defaults replace even a complete group read above,
    // while groupFound stays true.
    if (reading.damaged)
        reading.records = defaultLabelRecords(metric);
    return reading;
}

LabelData::LabelData(QString dataFolder, Dialogs &dialogs)
    : m_dataFolder(std::move(dataFolder)), m_dialogs(dialogs), m_records(defaultLabelRecords(false))
{
}

LabelData &LabelData::shared(AppContext &context)
{
    LabelData &data = context.shared.owner<LabelData>(
        [&context] { return std::make_unique<LabelData>(context.folders.dataFolder, context.dialogs); });
    data.LoadLabelData(context.settings.flag(ConfigFlag::MetricMode));
    return data;
}

namespace {

constexpr char kPapersFile[] = "LABPAPER.INI";

QString typeKey(int type)
{
    return QStringLiteral("Type%1").arg(type);
}

bool knownPaper(int code)
{
    return code == kLetterPaperCode || code == kLegalPaperCode || code == kA4PaperCode;
}

} // namespace

QString LabelData::papersFilePath() const
{
    return m_dataFolder + QString::fromLatin1(kPapersFile);
}

// A type out of range, or a code that isn't one of the three papers, falls back to the mode's
// paper: 9 is returned as it is, 0 or 7 is not.
int LabelData::paperOf(int type) const
{
    const int code = type >= 0 && type < kLabelTypeCount ? m_papers[std::size_t(type)] : 0;
    return knownPaper(code) ? code : modeFiles(m_metric).labelPaperSize;
}

QString LabelData::dataFilePath() const
{
    return m_dataFolder + QString::fromLatin1(modeFiles(m_metric).labelData);
}

void LabelData::DefaultLabelData()
{
    m_records = defaultLabelRecords(m_metric);
}

// A repeated call for the same mode returns at once and keeps unsaved changes. A change of mode
// replaces all the records, so changes not yet saved are lost.
void LabelData::LoadLabelData(bool metric)
{
    if (m_loaded && m_metric == metric)
        return;
    m_metric = metric;
    // Set before the file is opened, so a file that fails is reported once and not on every later
    // call for this mode.
    m_loaded = true;
    // A missing, empty or unreadable file gives the mode's own defaults,
    // never the records of the other mode.
    DefaultLabelData();
    m_unreadable.clear();
    const ProfileData papers = ProfileData::load(papersFilePath());
    // Both modes share the one profile file, each with a section named after its data file.
    const QString section = QString::fromLatin1(modeFiles(metric).labelData);
    for (int type = 0; type < kLabelTypeCount; ++type)
        m_papers[std::size_t(type)] = readProfileInt(papers, section, typeKey(type), 0);
    QFile file(dataFilePath());
    if (const FileOpening opening = openRegularFile(file, kLargestDataFile); !opening) {
        // Missing: the defaults. There but unreadable: the defaults, said,
        // and the file is never saved over.
        if (opening.outcome != FileOpening::Missing) {
            m_unreadable = opening.error;
            m_dialogs.inform(QStringLiteral("Can't open file"), QStringLiteral("Can't open ") + dataFilePath()
                                                                   + QStringLiteral("\n\n") + opening.error);
        }
        return;
    }
    const LabelDataReading reading = readLabelData(file, metric);
    // Closed before the file is set aside and written anew, since Windows can refuse to rename or
    // replace an open file.
    file.close();
    if (reading.groupFound)
        m_records = reading.records;
    if (reading.damaged) {
        // A group that ends short: the defaults, said once, and a sound file
        // again; the damaged one is kept beside it first.
        const QString kept = keepDamagedFile(dataFilePath());
        DefaultLabelData();
        m_dialogs.inform(QStringLiteral("File created"), QStringLiteral("New Mail Label data File created\n\n")
                                                              + damagedFileKeptSentence(kept));
        // The papers were read above, so this save writes them back unchanged.
        SaveLabelData();
    }
}

void LabelData::savePapers()
{
    // Only papers other than the mode's are kept: a folder whose types all
    // print on the mode's paper needs no file.
    QList<ProfileEntry> entries;
    const QString section = QString::fromLatin1(modeFiles(m_metric).labelData);
    // An existing file is always rewritten, so that a type put back on the mode's paper has its
    // old code replaced by 0.
    bool any = QFileInfo::exists(papersFilePath());
    for (int type = 0; type < kLabelTypeCount; ++type) {
        const int code = m_papers[std::size_t(type)];
        any = any || knownPaper(code);
        entries.append({section, typeKey(type), QString::number(knownPaper(code) ? code : 0)});
    }
    if (!any)
        return;
    // A failure here is reported but doesn't alter what SaveLabelData() returns: the records are
    // already on disk.
    try {
        writeProfile(papersFilePath(), entries);
    } catch (const FileError &error) {
        m_dialogs.inform(QStringLiteral("Can't write to file"), error.message());
    }
}

bool LabelData::SaveLabelData()
{
    const QString path = dataFilePath();
    if (!m_unreadable.isEmpty()) {
        m_dialogs.inform(QStringLiteral("Not saved"), m_unreadable + QStringLiteral(" and is not overwritten."));
        emit saved();
        return false;
    }
    // The papers follow only after the records were written, so a failed save leaves both files as
    // they were.
    const AtomicWrite written = writeFileAtomically(path, labelDataBytes(m_records));
    if (written)
        savePapers();
    if (written.outcome == AtomicWrite::NotCreated)
        m_dialogs.inform(QStringLiteral("Can't make file"), QStringLiteral("can't make ") + path + QStringLiteral(": ")
                                                                + written.error);
    else if (!written)
        m_dialogs.inform(QStringLiteral("Can't write to file"), QStringLiteral("Can't write to ") + path
                                                                   + QStringLiteral(": ") + written.error);
    // Sent after a failure too: the windows share these records, which have changed in memory even
    // if the file has not.
    emit saved();
    return bool(written);
}

} // namespace envelopia
