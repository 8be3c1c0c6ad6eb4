#pragma once
// Finding address books on disk: every ordinary file named "*.add" (in any
// letter case) under a folder, folder by folder. The walk itself is a plain
// function that a test drives step by step; BookSearch runs it on a worker
// thread and hands folders and finds to the UI thread in batches, so the
// window stays responsive on a disk of half a million files.
#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>

class QThread;

namespace envelopia {

struct BookSearchMailbox;

enum class BookSearchEnd { Complete, Aborted, TooMany };

struct BookWalkCallbacks {
    std::function<void(const QString &folder)> folderEntered;
    std::function<void(const QString &path)> found;
};

// Walks `root`: the matching files of a folder first, then its subfolders in
// the order the file system lists them. Symbolic links to folders are not
// followed (so a link loop cannot trap the walk), the kernel's virtual file
// systems are skipped, and a folder that cannot be read is passed over.
// `abort` is checked before each file and each subfolder; more than
// `capacity` finds end the walk as TooMany.
BookSearchEnd walkForBooks(const QString &root, const std::atomic_bool &abort, const BookWalkCallbacks &callbacks,
                           qsizetype capacity);

// Does the name end in ".add" in any letter case.
bool hasAddressBookSuffix(const QString &fileName);

class BookSearch : public QObject {
    Q_OBJECT
public:
    // How many finds the result list keeps.
    static constexpr qsizetype kCapacity = 32767;

    explicit BookSearch(QObject *parent = nullptr);
    // Stops a running walk and waits for it.
    ~BookSearch() override;

    void start(const QString &root, qsizetype capacity = kCapacity);
    // Asks the walk to stop; `finished` follows with Aborted.
    void cancel() { m_abort = true; }
    bool running() const { return m_thread != nullptr; }
    // Blocks until the worker is gone (the window closing).
    void stopAndWait();

signals:
    void folderEntered(const QString &folder);
    void found(const QStringList &paths);
    void finished(envelopia::BookSearchEnd end);

private:
    void takeDelivery(BookSearchMailbox &mailbox);

    QThread *m_thread = nullptr;
    std::atomic_bool m_abort{false};
    // Tells a stopped walk's late deliveries from the current walk's.
    int m_generation = 0;
};

} // namespace envelopia
