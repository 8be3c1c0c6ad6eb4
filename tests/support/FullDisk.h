#pragma once
// A small file system of the test's own (tmpfs) that the test fills to the
// last byte, to see what every writer does when the disk is full. Mounting
// needs the right to mount (root, or a mount namespace); without it the
// fixture says why and the test skips.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace envelopia::test {

class FullDisk {
public:
    // A tmpfs of `kilobytes` mounted on a fresh folder.
    explicit FullDisk(int kilobytes = 1024)
    {
        const QByteArray where = QFile::encodeName(m_folder.path());
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
        if (::mount("tmpfs", where.constData(), "tmpfs", 0, options.constData()) != 0)
            m_problem = QStringLiteral("cannot mount a small tmpfs for a full disk: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        else
            m_mounted = true;
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // Empty when the disk is there.
    QString problem() const { return m_problem; }
    QString path(const QString &name) const { return m_folder.filePath(name); }
    // The folder with its trailing separator, as the data folder is named.
    QString folder() const { return m_folder.path() + u'/'; }

    QString write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return file.fileName();
    }
    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Takes every byte left with one filler file; the files already there
    // stay as they are.
    void fill() const
    {
        const int fd = ::open(QFile::encodeName(path(QStringLiteral(".filler"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        const QByteArray block(4096, 'x');
        while (fd >= 0 && ::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        // The last few bytes of a page.
        while (fd >= 0 && ::write(fd, "x", 1) > 0) {
        }
        if (fd >= 0)
            ::close(fd);
    }
    // The names in the folder, the filler left out: a failed write leaves
    // no temporary file behind.
    QStringList names() const
    {
        QStringList list = QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        list.removeAll(QStringLiteral(".filler"));
        return list;
    }

private:
    QTemporaryDir m_folder;
    QString m_problem;
    bool m_mounted = false;
};

} // namespace envelopia::test
