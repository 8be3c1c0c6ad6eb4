#pragma once
// The note list and the prefix list of the data folder, with one owner for
// the run: every window reads them here, the list editor saves through it,
// and `changed` tells every window that shows a list to show it again.
#include <QObject>
#include <QStringList>
#include <optional>

namespace envelopia {

struct AppContext;

enum class EditedList { Notes, Prefixes };

class ContentLists : public QObject {
    Q_OBJECT
public:
    explicit ContentLists(QString dataFolder);

    // The program's one owner of the data folder's lists.
    static ContentLists &shared(AppContext &context);

    QString fileName(EditedList list) const;
    // The items of the list's file; nothing when it is missing or unreadable.
    std::optional<QStringList> read(EditedList list) const;
    // Replaces the list's file and tells the windows; throws FileError when
    // it cannot be written (the old file stays whole, nobody is told).
    void save(EditedList list, const QStringList &items);

signals:
    void changed(envelopia::EditedList list);

private:
    QString m_dataFolder;
};

} // namespace envelopia
