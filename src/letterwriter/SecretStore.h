#pragma once
// Where the mail password lives: the desktop's secret store (Secret
// Service, through QtKeychain), never a file. When no store answers, the
// password is kept for the session only.
#include <QString>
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

inline constexpr char kSecretService[] = "Envelopia";
inline constexpr char kMailPasswordKey[] = "e-mail password";

} // namespace envelopia
