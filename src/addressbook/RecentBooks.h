#pragma once
// The recently used address books: up to ten paths, most recent first,
// without a path twice (compared without regard to case), kept in
// "MRU.MRU" in the data folder, one path a line.
#include <QStringList>

class QIODevice;

namespace envelopia {

inline constexpr char kRecentBooksFile[] = "MRU.MRU";

class RecentBooks {
public:
    static constexpr int Max = 10;

    const QStringList &paths() const { return m_paths; }
    // To the top; an equal path leaves its old place, the eleventh drops out.
    void add(const QString &path);
    // Replaces the list by the file's paths; a file that is missing or
    // cannot be read leaves as much as was read, without a message.
    void load(const QString &file);
    // The same from an open device.
    void read(QIODevice &in);
    // Writes the list (temporary file, rename); false when it could not be.
    bool save(const QString &file) const;
    // What save writes: the paths in UTF-8, one a line, CR LF after each.
    QByteArray toBytes() const;

private:
    QStringList m_paths;
};

} // namespace envelopia
