/*
 * Finds the last complete group from the file size alone: 25 bytes in groups of 10 seek to byte 10
 * and mark the 5 left over as damage.
 */
#include "common/RecordGroups.h"

#include <QIODevice>

namespace envelopia {

LastRecordGroup readLastRecordGroup(QIODevice &file, qsizetype groupSize)
{
    LastRecordGroup last;
    const qint64 size = file.size();
    const qint64 groups = size / groupSize;
    if (groups > 0) {
        if (file.seek((groups - 1) * groupSize))
            last.bytes = file.read(groupSize);
        if (last.bytes.size() != groupSize) {
            last.bytes.clear();
            last.damaged = true;
        }
    }
    if (size % groupSize != 0)
        last.damaged = true;
    return last;
}

} // namespace envelopia
