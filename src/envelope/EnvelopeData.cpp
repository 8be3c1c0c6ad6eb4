/*
 * Keeps the four envelope slot records in memory and moves them between the mode's data file and
 * the working record. ApplyMode picks the inch or millimetre file, then loads it or fills in
 * defaults; after that a slot is selected, which copies its record out for screen and printing.
 * Saving writes the slot records, not the working copy, so an edit must reach its slot first. An
 * unreadable file blocks saving until a later load or mode change clears the reason.
 */
#include "envelope/EnvelopeData.h"

#include "common/RegularFile.h"

#include "common/AtomicFile.h"
#include "common/DamagedFiles.h"
#include "common/RecordGroups.h"
#include "core/AppContext.h"
#include "core/ConfigFile.h"
#include "platform/Dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>

namespace envelopia {
namespace {

bool possibleSize(float inches)
{
    // The comparison already rejects NaN; isfinite is needed for infinity, which would pass it.
    // Exactly 1.0 is accepted.
    return std::isfinite(inches) && inches >= 1.0f;
}

} // namespace

QByteArray envelopeDataBytes(const SlotRecords &records)
{
    QByteArray bytes;
    bytes.reserve(kEnvelopeGroupSize);
    // Record i starts at i * ByteSize, so slot 3 begins at twice the record size; readEnvelopeData
    // relies on the same offsets.
    for (int i = 0; i < kSlotCount; ++i)
        records[i].write(bytes, i * TEnvelopeSettings::ByteSize);
    return bytes;
}

EnvelopeDataReading readEnvelopeData(QIODevice &file, bool metric)
{
    EnvelopeDataReading reading;
    const LastRecordGroup last = readLastRecordGroup(file, kEnvelopeGroupSize);
    if (!last.bytes.isEmpty()) {
        for (int i = 0; i < kSlotCount; ++i)
            reading.records[i] = TEnvelopeSettings::read(last.bytes, i * TEnvelopeSettings::ByteSize);
        reading.groupFound = true;
    }
    reading.damaged = last.damaged;
    // Damage outweighs a good group: a file of one and a half groups gives defaults although its
    // first group was read, and groupFound stays true.
    if (reading.damaged)
        reading.records = defaultSlotRecords(metric);
    return reading;
}

void resetImpossibleSlots(SlotRecords &records, bool metric)
{
    for (int i = 0; i < kSlotCount; ++i) {
        // One bad side is enough: a record 9.5 by 0.5 inches is reset. Slot numbers start at 1,
        // hence i + 1.
        if (!possibleSize(records[i].EnvLength) || !possibleSize(records[i].EnvHeight))
            applySlotDefaults(records[i], i + 1, metric);
    }
}

EnvelopeData::EnvelopeData(QString dataFolder, Dialogs &dialogs)
    : m_dataFolder(std::move(dataFolder)), m_dialogs(dialogs)
{
}

EnvelopeData &EnvelopeData::shared(AppContext &context)
{
    // The lambda runs on the first request only, so the folder is fixed from then on.
    return context.shared.owner<EnvelopeData>(
        [&context] { return std::make_unique<EnvelopeData>(context.folders.dataFolder, context.dialogs); });
}

QString EnvelopeData::dataFilePath() const
{
    return m_dataFolder + QString::fromLatin1(modeFiles(m_metric).envelopeData);
}

void EnvelopeData::ApplyMode(bool metric)
{
    // Set first, because the file path and the defaults both depend on it.
    m_metric = metric;
    m_unreadable.clear();
    // A loop of links in the file's place is no missing file: reading it
    // fails and says why, and nothing prints with the defaults.
    if (!fileIsMissing(dataFilePath()))
        LoadEnvelopeData();
    else
        DefaultEnvelopeData();
}

bool EnvelopeData::LoadEnvelopeData()
{
    const QString path = dataFilePath();
    QFile file(path);
    m_unreadable.clear();
    if (const FileOpening opening = openRegularFile(file, kLargestDataFile); !opening) {
        // The defaults are in place, and the file is never saved over.
        m_unreadable = opening.error;
        m_dialogs.inform(QStringLiteral("Can't open file"), QStringLiteral("Can't open ") + path + QStringLiteral("\n\n")
                                                               + opening.error);
        return false;
    }
    EnvelopeDataReading reading = readEnvelopeData(file, m_metric);
    // An empty file gives neither flag, and the slots then keep what they held.
    if (reading.groupFound || reading.damaged)
        m_slots = reading.records;
    m_damaged = reading.damaged;
    if (reading.damaged) {
        // Named, and kept beside itself before any save writes it anew.
        m_dialogs.inform(QStringLiteral("Error"), QStringLiteral("Error reading envelope data File ") + path
                                                      + QStringLiteral("\n\n")
                                                      + damagedFileKeptSentence(keepDamagedFile(path)));
    }
    resetImpossibleSlots(m_slots, m_metric);
    return !reading.damaged;
}

bool EnvelopeData::SaveEnvelopeData()
{
    const QString path = dataFilePath();
    if (!m_unreadable.isEmpty()) {
        m_dialogs.inform(QStringLiteral("Not saved"), m_unreadable + QStringLiteral(" and is not overwritten."));
        emit saved();
        return false;
    }
    const AtomicWrite written = writeFileAtomically(path, envelopeDataBytes(m_slots));
    if (written.outcome == AtomicWrite::NotCreated)
        m_dialogs.inform(QStringLiteral("Can't make file"), QStringLiteral("can't make ") + path + QStringLiteral(": ")
                                                                + written.error);
    else if (!written)
        m_dialogs.inform(QStringLiteral("Can't make file"), QStringLiteral("Can't make ") + path + QStringLiteral(": ")
                                                                + written.error);
    emit saved();
    return bool(written);
}

void EnvelopeData::DefaultEnvelopeData()
{
    m_slots = defaultSlotRecords(m_metric);
}

bool EnvelopeData::SelectSlot(int slot, const ConfigFile &config)
{
    // Checked first, so a number out of range never reaches the configuration.
    if (!useSlot(slot))
        return false;
    config.writeWhichEnvelope(slot);
    return true;
}

bool EnvelopeData::useSlot(int slot)
{
    if (slot < 1 || slot > kSlotCount)
        return false;
    m_currentSlot = slot;
    // A copy: later changes to the slot, or a reload, show here only after the slot is selected
    // again.
    m_current = m_slots[slot - 1];
    return true;
}

} // namespace envelopia
