#pragma once
// The label data file of the current mode ("LABUS.DAT" / "LABMET.DAT") and
// the eight label-type records it fills. Groups of eight 716-byte records
// in file-position order; the last complete group wins.
#include "labels/LabelTypes.h"

#include <QByteArray>
#include <QObject>

#include <array>
#include <QString>

class QIODevice;

namespace envelopia {

struct AppContext;
class Dialogs;

inline constexpr qsizetype kLabelGroupSize = kLabelTypeCount * TLabelSettings::ByteSize;

// One group in file-position order.
QByteArray labelDataBytes(const LabelRecords &records);

struct LabelDataReading {
    LabelRecords records;
    bool groupFound = false; // false: no complete group, records untouched
    bool damaged = false;    // a group ended short: records are the defaults
};
// Reads a data file's groups in order.
LabelDataReading readLabelData(QIODevice &file, bool metric);

// The windows share one set of the eight records, `shared(context)`: a
// window changes the type it shows there and saves, and `saved` tells every
// other window, so a save never brings back what another window changed.
class LabelData : public QObject {
    Q_OBJECT
public:
    LabelData(QString dataFolder, Dialogs &dialogs);

    // The program's one set, loaded for the mode the configuration is in.
    static LabelData &shared(AppContext &context);

    // Loads the mode's file once; a change of mode loads again next time.
    void LoadLabelData(bool metric);
    // Rewrites the file with the eight records (temporary file, rename): a
    // failed write leaves the old file whole. False, after a message, when
    // it could not be written. Tells the windows either way.
    bool SaveLabelData();
    void DefaultLabelData();

    bool loaded() const { return m_loaded; }
    // Why the mode's file could not be read at all; empty when it could (or
    // is missing). Its defaults are never printed from the command line, nor
    // saved over the file.
    QString unreadable() const { return m_unreadable; }
    bool metric() const { return m_metric; }
    QString dataFilePath() const;
    TLabelSettings &type(int index) { return m_records[std::size_t(index)]; }
    const TLabelSettings &type(int index) const { return m_records[std::size_t(index)]; }
    const LabelRecords &records() const { return m_records; }

    // The paper a type's sheet is printed on (1 Letter, 5 Legal, 9 A4): the
    // paper of the sheet it was given, else the mode's. The record has no
    // byte to spare, so the papers live beside the data file in
    // LABPAPER.INI (a section per data file, "Type0" to "Type7"); SaveLabelData
    // writes them too.
    int paperOf(int type) const;
    void setPaper(int type, int code) { m_papers[std::size_t(type)] = code; }
    QString papersFilePath() const;

signals:
    void saved();

private:
    void savePapers();

    QString m_dataFolder;
    Dialogs &m_dialogs;
    bool m_metric = false;
    bool m_loaded = false;
    QString m_unreadable;
    LabelRecords m_records;
    std::array<int, kLabelTypeCount> m_papers{}; // 0: the mode's paper
};

} // namespace envelopia
