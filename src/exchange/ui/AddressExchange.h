#pragma once
// The address book window's exchange commands that belong to the address
// exchange (the import and export windows). Connected to the window where both are
// known (the program's start, or a test).
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUrl>

namespace envelopia {

struct AppContext;
struct ServerBookState;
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Why a sync runs: what the user asked for is answered whatever comes;
    // opening a copy says only why the server could not be reached; the
    // timer's sync says nothing and never asks.
    enum class Occasion { Command, Opening, Timer };
    bool syncInto(const QString &path, const QUrl &collection, const QString &user, const QString &password,
                  Occasion occasion);
    // The copy shown brought up to date, once the window shows it.
    void syncShownBook(Occasion occasion);
    // The user asked whether to trust the key of a server no certificate
    // authority vouches for; kept when they do.
    bool acceptServerKey(const QUrl &server, const QString &pin);
    QString trustedKeysFile() const;
    // The password the secret store keeps for the copy's user and server;
    // empty when it keeps none.
    QString keptPassword(const ServerBookState &state) const;
    QString askPassword(const QUrl &collection, const QString &user);

    TNoDBFform &m_book;
    AppContext &m_context;
    QTimer *m_openingSync; // the copy shown synced once the window has settled
    QTimer *m_timer; // the periodic sync ("serverSyncTimer"); stopped when the setting is 0
    bool m_syncing = false;
    // Books already said to be read-only on their server this run: said
    // once, not at every timer's sync.
    QSet<QString> m_toldReadOnly;
    // Copies whose password was asked for on opening this run: asked once.
    QSet<QString> m_askedOnOpening;
};

} // namespace envelopia
