#pragma once
// The envelope data file of the current mode and the records it fills: four
// slot records (the saved state) and the current record (the working copy
// that the screen and the print engine use).
#include "envelope/EnvelopeTypes.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QIODevice;

namespace envelopia {

struct AppContext;
class ConfigFile;
class Dialogs;

// Bytes of one group of four slot records, the unit of the data file.
constexpr qsizetype kEnvelopeGroupSize = kSlotCount * TEnvelopeSettings::ByteSize;

QByteArray envelopeDataBytes(const SlotRecords &records);

// What a data file's bytes give: the last complete group, or defaults and
// an error when a group is incomplete.
struct EnvelopeDataReading {
    SlotRecords records;
    bool groupFound = false;  // false: no complete group, records untouched
    bool damaged = false;     // an incomplete group: records are the defaults
};

// Slots of impossible size (under one inch either way, or not a finite
// number) are put back to the mode's defaults, each alone.
void resetImpossibleSlots(SlotRecords &records, bool metric);

// The windows share one set, `shared(context)`, that the main window loads
// for its mode; every window changes a slot there and saves, and `saved`
// tells the others.
class EnvelopeData : public QObject {
    Q_OBJECT
public:
    EnvelopeData(QString dataFolder, Dialogs &dialogs);

    // The program's one set (loaded by the main window at its start).
    static EnvelopeData &shared(AppContext &context);

    // Chooses the mode's file and loads it, or puts the defaults in place
    // when it does not exist.
    void ApplyMode(bool metric);
    // Reads the file: false (with a message) when it cannot be opened or is
    // damaged.
    bool LoadEnvelopeData();
    // Rewrites the file with the four slot records: false (with a message)
    // when it cannot be written; the previous file is then left whole.
    bool SaveEnvelopeData();
    void DefaultEnvelopeData();

    // Copies the slot's record into the current record and stores the
    // choice. A slot outside 1 to 4 selects nothing and returns false.
    bool SelectSlot(int slot, const ConfigFile &config);
    // The same without storing the choice (a print from the command line
    // leaves the user's chosen slot as it was).
    bool useSlot(int slot);

    bool metric() const { return m_metric; }
    // The last reading found the file damaged (its records are defaults).
    bool damaged() const { return m_damaged; }
    // Why the file could not be read at all (no permission, not a regular
    // file, too large); empty when it could. Its defaults are then shown but
    // never printed from the command line, nor saved over the file.
    QString unreadable() const { return m_unreadable; }
    QString dataFilePath() const;
    int currentSlot() const { return m_currentSlot; } // 0: none
    TEnvelopeSettings &slot(int slot) { return m_slots[slot - 1]; }
    const TEnvelopeSettings &slot(int slot) const { return m_slots[slot - 1]; }
    const SlotRecords &slotRecords() const { return m_slots; }
    TEnvelopeSettings &current() { return m_current; }
    const TEnvelopeSettings &current() const { return m_current; }

signals:
    // The slot records were written (or a write was tried).
    void saved();

private:
    QString m_dataFolder;
    Dialogs &m_dialogs;
    bool m_metric = false;
    bool m_damaged = false;
    QString m_unreadable;
    SlotRecords m_slots;
    TEnvelopeSettings m_current;
    int m_currentSlot = 0;
};

// Reads a data file's groups of four records in order; the last complete
// group wins, and an incomplete group at the end resets all four slots.
EnvelopeDataReading readEnvelopeData(QIODevice &file, bool metric);

} // namespace envelopia
