#include "exchange/PrintList.h"

namespace envelopia {

TPrintObj TPrintObj::fromAddress(const AddressRecord &entry)
{
    TPrintObj obj;
    for (int i = 0; i < 5; ++i)
        obj.lines[std::size_t(i)] = entry.fields[std::size_t(i)].left(CopiedLineLength);
    return obj;
}

QStringList TPrintObj::addressText() const
{
    QStringList text;
    for (const QString &line : lines) {
        if (!line.isEmpty())
            text << line;
    }
    return text;
}

} // namespace envelopia
