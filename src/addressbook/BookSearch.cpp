#include "addressbook/BookSearch.h"

#include <QDir>
#include <QDirIterator>
#include <QMutex>
#include <QThread>

#include <memory>
#include <vector>

namespace envelopia {
namespace {

// The kernel's views of processes, devices and drivers: endless, changing
// and never holding a book.
bool isVirtualFileSystem(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    return clean == QLatin1String("/proc") || clean == QLatin1String("/sys") || clean == QLatin1String("/dev");
}

} // namespace

bool hasAddressBookSuffix(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".add"), Qt::CaseInsensitive);
}

BookSearchEnd walkForBooks(const QString &root, const std::atomic_bool &abort, const BookWalkCallbacks &callbacks,
                           qsizetype capacity)
{
    // Depth first without recursion: a folder's subfolders are pushed in
    // reverse so they are visited in the order the file system listed them.
    std::vector<QString> pending{QDir::cleanPath(root)};
    qsizetype finds = 0;
    while (!pending.empty()) {
        // Checked before each folder is entered, the first one included.
        if (abort)
            return BookSearchEnd::Aborted;
        const QString folder = std::move(pending.back());
        pending.pop_back();
        if (isVirtualFileSystem(folder))
            continue;
        if (callbacks.folderEntered)
            callbacks.folderEntered(folder);
        QStringList books;
        std::vector<QString> subfolders;
        QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        while (entries.hasNext()) {
            const QFileInfo entry = entries.nextFileInfo();
            if (entry.isDir()) {
                if (!entry.isSymLink())
                    subfolders.push_back(entry.filePath());
            } else if (entry.isFile() && hasAddressBookSuffix(entry.fileName())) {
                books << entry.filePath();
            }
        }
        for (const QString &book : books) {
            if (abort)
                return BookSearchEnd::Aborted;
            if (finds == capacity)
                return BookSearchEnd::TooMany;
            ++finds;
            if (callbacks.found)
                callbacks.found(book);
        }
        pending.insert(pending.end(), std::make_move_iterator(subfolders.rbegin()),
                       std::make_move_iterator(subfolders.rend()));
    }
    return BookSearchEnd::Complete;
}

// What the worker has for the UI thread and not yet handed over. One
// delivery is queued at a time, so a fast walk sends its finds in batches
// instead of one event per file.
struct BookSearchMailbox {
    QMutex mutex;
    QString folder;
    QStringList finds;
    bool queued = false;
    BookSearchEnd end = BookSearchEnd::Complete;
};

BookSearch::BookSearch(QObject *parent) : QObject(parent) {}

BookSearch::~BookSearch()
{
    stopAndWait();
}

void BookSearch::start(const QString &root, qsizetype capacity)
{
    stopAndWait();
    m_abort = false;
    const int generation = ++m_generation;
    auto mailbox = std::make_shared<BookSearchMailbox>();
    auto hand = [this, mailbox, generation](auto &&change) {
        QMutexLocker lock(&mailbox->mutex);
        change(*mailbox);
        if (mailbox->queued)
            return;
        mailbox->queued = true;
        QMetaObject::invokeMethod(
            this,
            [this, mailbox, generation] {
                if (generation == m_generation) // not a walk stopped before
                    takeDelivery(*mailbox);
            },
            Qt::QueuedConnection);
    };
    BookWalkCallbacks callbacks{
        [hand](const QString &folder) { hand([&](BookSearchMailbox &m) { m.folder = folder; }); },
        [hand](const QString &path) { hand([&](BookSearchMailbox &m) { m.finds << path; }); }};
    QThread *thread = QThread::create([this, root, capacity, callbacks, mailbox] {
        const BookSearchEnd end = walkForBooks(root, m_abort, callbacks, capacity);
        QMutexLocker lock(&mailbox->mutex);
        mailbox->end = end;
    });
    m_thread = thread;
    connect(thread, &QThread::finished, this, [this, thread, mailbox, generation] {
        if (generation != m_generation || !m_thread)
            return; // stopped and waited for already
        m_thread = nullptr;
        thread->wait();
        thread->deleteLater();
        takeDelivery(*mailbox);
        emit finished(mailbox->end);
    });
    thread->start();
}

void BookSearch::takeDelivery(BookSearchMailbox &mailbox)
{
    QString folder;
    QStringList finds;
    {
        QMutexLocker lock(&mailbox.mutex);
        mailbox.queued = false;
        folder = std::exchange(mailbox.folder, QString());
        finds = std::exchange(mailbox.finds, QStringList());
    }
    if (!folder.isEmpty())
        emit folderEntered(folder);
    if (!finds.isEmpty())
        emit found(finds);
}

void BookSearch::stopAndWait()
{
    if (!m_thread)
        return;
    m_abort = true;
    QThread *thread = std::exchange(m_thread, nullptr);
    ++m_generation;
    thread->wait();
    delete thread;
}

} // namespace envelopia
