/*
 * Keeps decoded thumbnails by path and offers one worker thread to fetch them on. The mutex guards
 * the entries and the decode count, so thumbnail() may be called by the worker and the window at
 * once.
 */
#include "contentlists/LogoThumbnails.h"

#include "common/RegularFile.h"

#include "contentlists/LogoFiles.h"
#include "core/AppContext.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

namespace envelopia {

std::optional<QImage> decodeLogoThumbnail(const QString &path)
{
    QFile file(path);
    if (!openRegularFile(file, kLargestDataFile))
        return std::nullopt;
    return readLogoThumbnail(file);
}

LogoThumbnailCache::LogoThumbnailCache()
{
    // With a single thread, work runs in the order it was given.
    m_worker.setMaxThreadCount(1);
}

LogoThumbnailCache::~LogoThumbnailCache()
{
    // Work not yet started is dropped first, so the wait is only for the piece that is running.
    m_worker.clear();
    m_worker.waitForDone();
}

LogoThumbnailCache &LogoThumbnailCache::shared(AppContext &context)
{
    return context.shared.owner<LogoThumbnailCache>([] { return std::make_unique<LogoThumbnailCache>(); });
}

std::optional<QImage> LogoThumbnailCache::thumbnail(const QString &path)
{
    const QFileInfo file(path);
    // Size and time are taken before decoding: a file changed meanwhile is stored under its old
    // stamp and decoded again at the next ask.
    const qint64 size = file.size();
    const QDateTime modified = file.lastModified();
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_entries.constFind(path);
        if (found != m_entries.cend() && found->size == size && found->modified == modified)
            return found->picture;
    }
    // Decoded outside the lock: the window may ask for another meanwhile.
    std::optional<QImage> picture = decodeLogoThumbnail(path);
    QMutexLocker lock(&m_mutex);
    ++m_decodes;
    // A failed decode is stored too, so an unreadable file is not tried again until it changes.
    m_entries.insert(path, Entry{size, modified, picture});
    return picture;
}

int LogoThumbnailCache::decodes() const
{
    QMutexLocker lock(&m_mutex);
    return m_decodes;
}

void LogoThumbnailCache::run(std::function<void()> work)
{
    m_worker.start(std::move(work));
}

} // namespace envelopia
