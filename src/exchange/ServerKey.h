#pragma once
// A contacts server's certificate that no authority of this computer vouches
// for (a small office's self-signed one) is trusted only by its key, once the
// user has seen and accepted the key's fingerprint. The key is pinned
// (libcurl's "sha256//" form: the SHA-256 of the certificate's public-key
// information), so a certificate renewed with the same key still passes and
// one with another key is refused.
#include <QByteArray>
#include <QString>
#include <QUrl>

namespace envelopia {

// The pin of a certificate's public key ("sha256//" and the hash in
// base64); empty when the bytes (PEM or DER) hold no certificate.
QString publicKeyPinOf(const QByteArray &certificate);
// A pin as people compare fingerprints: "AB:CD:…", 32 pairs.
QString fingerprintText(const QString &pin);

// Accepted keys, one per server (scheme, host and port), in a small text
// file of the data folder.
QString trustedServerKey(const QString &file, const QUrl &server);
// False, with the reason in `error`, when the file could not be written.
bool keepTrustedServerKey(const QString &file, const QUrl &server, const QString &pin, QString *error = nullptr);

inline constexpr char kTrustedServerKeysFile[] = "TrustedServerKeys.txt";

} // namespace envelopia
