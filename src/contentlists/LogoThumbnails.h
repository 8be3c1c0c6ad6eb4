#pragma once
// Logo pictures at thumbnail size, decoded once: the decoder scales while it
// reads (a 12-megapixel photo is never held whole), and each thumbnail is
// kept for the rest of the run by file, size and time of change. The logo
// window asks for them on the cache's own worker thread, so the window
// answers while a folder of photos is read.
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <optional>

namespace envelopia {

struct AppContext;

class LogoThumbnailCache {
public:
    LogoThumbnailCache();
    // Waits for work still running on the worker.
    ~LogoThumbnailCache();
    LogoThumbnailCache(const LogoThumbnailCache &) = delete;
    LogoThumbnailCache &operator=(const LogoThumbnailCache &) = delete;

    // The program's one cache.
    static LogoThumbnailCache &shared(AppContext &context);

    // The picture at logoThumbnailSize; nothing for a file that is no
    // picture or too large to decode. From any thread.
    std::optional<QImage> thumbnail(const QString &path);
    // How many decodes the cache has made (a second ask of an unchanged file
    // makes none).
    int decodes() const;

    // Runs `work` on the worker thread, after the work given before.
    void run(std::function<void()> work);
    void waitForDone() { m_worker.waitForDone(); }

private:
    struct Entry {
        qint64 size = -1;
        QDateTime modified;
        std::optional<QImage> picture;
    };

    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
    int m_decodes = 0;
    QThreadPool m_worker;
};

// Decodes `path` at thumbnail size without the cache.
std::optional<QImage> decodeLogoThumbnail(const QString &path);

} // namespace envelopia
