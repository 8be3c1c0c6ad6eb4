#include "contentlists/LogoThumbnails.h"

#include "contentlists/LogoFiles.h"
#include "core/AppContext.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>

namespace envelopia {

std::optional<QImage> decodeLogoThumbnail(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize natural = reader.size();
    if (!natural.isValid() || qint64(natural.width()) * natural.height() > kLargestLogoPixels)
        return std::nullopt;
    // Turned by its orientation tag, the picture's sides change places.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        natural.transpose();
    const QSize thumbnail = logoThumbnailSize(natural);
    reader.setScaledSize(reader.transformation() & QImageIOHandler::TransformationRotate90 ? thumbnail.transposed()
                                                                                            : thumbnail);
    QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    if (picture.size() != thumbnail)
        picture = picture.scaled(thumbnail, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

LogoThumbnailCache::LogoThumbnailCache()
{
    m_worker.setMaxThreadCount(1);
}

LogoThumbnailCache::~LogoThumbnailCache()
{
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
