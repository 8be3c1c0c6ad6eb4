/*
 * Runs QtKeychain jobs that read, write and delete secrets, each to its end in a local event loop,
 * so callers get a plain return value. A second store joins an optional store to a hash in memory:
 * reads ask the store first, while writes and removals go to both.
 */
#include "platform/SecretStore.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace envelopia {

namespace {

// Runs a keychain job to its end; false when it failed.
bool finish(QKeychain::Job &job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    // The jobs live on the stack of the calling method, so they must not delete themselves when
    // done; error() and textData() are still read afterwards.
    job.setAutoDelete(false);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError;
}

} // namespace

std::optional<QString> KeychainSecretStore::read(const QString &key)
{
    QKeychain::ReadPasswordJob job(QString::fromLatin1(kSecretService));
    job.setKey(key);
    if (!finish(job))
        return std::nullopt;
    return job.textData();
}

bool KeychainSecretStore::write(const QString &key, const QString &secret)
{
    QKeychain::WritePasswordJob job(QString::fromLatin1(kSecretService));
    job.setKey(key);
    job.setTextData(secret);
    return finish(job);
}

bool KeychainSecretStore::remove(const QString &key)
{
    QKeychain::DeletePasswordJob job(QString::fromLatin1(kSecretService));
    job.setKey(key);
    finish(job);
    // finish() counts a missing entry as a failure, so the error is looked at again here.
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

std::optional<QString> SessionSecretStore::read(const QString &key)
{
    if (m_store) {
        if (const std::optional<QString> stored = m_store->read(key))
            return stored;
    }
    const auto kept = m_session.constFind(key);
    return kept == m_session.constEnd() ? std::nullopt : std::optional<QString>(*kept);
}

bool SessionSecretStore::write(const QString &key, const QString &secret)
{
    m_session.insert(key, secret);
    return m_store && m_store->write(key, secret);
}

bool SessionSecretStore::remove(const QString &key)
{
    m_session.remove(key);
    return !m_store || m_store->remove(key);
}

} // namespace envelopia
