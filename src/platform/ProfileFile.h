#pragma once
// Private-profile (INI) files of our own: "[section]" lines, then
// "key=value" lines. Names match without regard to case; every line the
// program does not understand is kept byte for byte when a key is written.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace envelopia {

class ProfileData {
public:
    // A missing or unreadable file gives an empty profile.
    static ProfileData load(const QString &path);
    static ProfileData parse(const QByteArray &bytes);

    // The raw value text, trimmed, or nothing when section or key is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    // False when there was no such key.
    bool removeValue(const QString &section, const QString &key);
    QByteArray serialize() const;

private:
    struct Line {
        QByteArray raw;       // as read, without its line break
        QString section;      // set on section lines
        QString key;          // set on key lines
    };
    qsizetype findSection(const QString &section) const;
    qsizetype sectionEnd(qsizetype sectionLine) const;

    QList<Line> m_lines;
    QByteArray m_eol = "\r\n";
    bool m_finalEol = true;
    bool m_utf8Mark = false; // the file began with a UTF-8 byte-order mark
};

// Value rules of the profile reads.
constexpr qsizetype kProfileTextLimit = 1023;
QString readProfileText(const ProfileData &profile, const QString &section, const QString &key,
                        const QString &defaultValue);
// Decimal, or hexadecimal after "0x"/"0X" when the value is longer than two
// characters; anything else gives the default.
int readProfileInt(const ProfileData &profile, const QString &section, const QString &key,
                   int defaultValue);
// An integer kept in one byte: taken modulo 256.
quint8 readProfileByte(const ProfileData &profile, const QString &section, const QString &key,
                       quint8 defaultValue);
// Stored as 1/0; any non-zero integer is yes.
bool readProfileBool(const ProfileData &profile, const QString &section, const QString &key,
                     bool defaultValue);

struct ProfileEntry {
    QString section;
    QString key;
    QString value;
};
QString profileBool(bool value);

// Writes the entries into the file at `path` in one go: the file is read
// afresh, changed, written to a temporary file beside it and renamed over the
// old one, so a failed write never leaves a half-written file. A refused
// write throws FileError naming the file.
// A value with a line break (or a NUL) is refused with FileError: a
// line-based file cannot hold it.
void writeProfile(const QString &path, const QList<ProfileEntry> &entries);

// Whether `text` holds a line feed, carriage return or NUL, which no line of
// a line-based file (settings, the recent books list) can hold.
inline bool holdsLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0));
}

// `text` with its line breaks shown as "\n" and "\r", for a message.
inline QString shownWithLineBreaks(QString text)
{
    return text.replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r")).replace(QChar(0), QStringLiteral("\\0"));
}

// Takes one key out of the file the same way (nothing is written when the
// key is not there).
void removeProfileKey(const QString &path, const QString &section, const QString &key);

} // namespace envelopia
