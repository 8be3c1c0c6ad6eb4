#pragma once
// Data files made of groups of fixed-size records, read as the program has
// always read them: group after group, each complete one replacing the one
// before, so only the last complete group and whether a short one follows
// it matter. Seeking there keeps a huge file from being read whole.
#include <QByteArray>

class QIODevice;

namespace envelopia {

struct LastRecordGroup {
    QByteArray bytes;     // the last complete group; empty when there is none
    bool damaged = false; // a group ends short (or could not be read)
};

LastRecordGroup readLastRecordGroup(QIODevice &file, qsizetype groupSize);

} // namespace envelopia
