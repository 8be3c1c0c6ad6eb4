#pragma once
// The address book window's exchange commands that belong to the address
// exchange (the import and export windows). Connected to the window where both are
// known (the program's start, or a test).
#include <QHash>
#include <QObject>
#include <QUrl>

namespace envelopia {

struct AppContext;
class TNoDBFform;

class AddressExchange : public QObject {
    Q_OBJECT
public:
    AddressExchange(TNoDBFform &book, AppContext &context);

    void ImportClick();
    void ExportClick();
    // A book of a contacts server: found, copied here, made the current one.
    void ServerBookClick();
    // The current book's copy brought up to date (changes here sent first).
    void SyncClick();

private:
    bool syncInto(const QString &path, const QUrl &collection, const QString &user, const QString &password);

    TNoDBFform &m_book;
    AppContext &m_context;
    // Passwords given this run, by collection: a sync asks once a run. They
    // are never written anywhere.
    QHash<QUrl, QString> m_passwords;
};

} // namespace envelopia
