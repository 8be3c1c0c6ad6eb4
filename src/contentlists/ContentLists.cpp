/*
 * Turns each of the two lists into a file in the data folder and leaves reading and writing to the
 * list file functions; nothing is kept in memory, so each read() goes back to the disk.
 */
#include "contentlists/ContentLists.h"

#include "contentlists/ListFiles.h"
#include "core/AppContext.h"

namespace envelopia {

ContentLists::ContentLists(QString dataFolder) : m_dataFolder(std::move(dataFolder)) {}

ContentLists &ContentLists::shared(AppContext &context)
{
    return context.shared.owner<ContentLists>(
        [&context] { return std::make_unique<ContentLists>(context.folders.dataFolder); });
}

QString ContentLists::fileName(EditedList list) const
{
    // The name is appended without a separator, so m_dataFolder has to end in a slash.
    return m_dataFolder + QString::fromLatin1(list == EditedList::Prefixes ? kPrefixListFile : kNoteListFile);
}

std::optional<QStringList> ContentLists::read(EditedList list) const
{
    return readListFile(fileName(list));
}

void ContentLists::save(EditedList list, const QStringList &items)
{
    writeListFile(fileName(list), items);
    emit changed(list);
}

} // namespace envelopia
