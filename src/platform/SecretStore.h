#pragma once
// Where passwords live (the mail server's, the contacts servers'): the
// desktop's secret store (Secret Service, through QtKeychain), never a file.
// When no store answers, the password is kept for the session only.
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

namespace envelopia {

class SecretStore {
public:
    virtual ~SecretStore() = default;
    // Nothing when the store has no such secret or cannot be reached.
    virtual std::optional<QString> read(const QString &key) = 0;
    // False when the store cannot keep it.
    virtual bool write(const QString &key, const QString &secret) = 0;
    // False when the store cannot be reached; a secret it never had is
    // removed as well.
    virtual bool remove(const QString &key) = 0;
};

// The desktop's store; each call waits for the store's answer.
class KeychainSecretStore : public SecretStore {
public:
    std::optional<QString> read(const QString &key) override;
    bool write(const QString &key, const QString &secret) override;
    bool remove(const QString &key) override;
};

// Another store with the program's memory behind it: what the store cannot
// keep (no secret service running) is still there, for as long as the
// program runs, when the e-mail window opens again. With no store behind
// it, the memory alone (what a run that must not touch the desktop uses).
class SessionSecretStore : public SecretStore {
public:
    explicit SessionSecretStore(std::unique_ptr<SecretStore> store = {}) : m_store(std::move(store)) {}
    // The store's secret, else the one kept in memory.
    std::optional<QString> read(const QString &key) override;
    // Kept in memory always; false when the store itself could not keep it.
    bool write(const QString &key, const QString &secret) override;
    bool remove(const QString &key) override;

private:
    std::unique_ptr<SecretStore> m_store;
    QHash<QString, QString> m_session;
};

inline constexpr char kSecretService[] = "Envelopia";
inline constexpr char kMailPasswordKey[] = "e-mail password";

} // namespace envelopia
