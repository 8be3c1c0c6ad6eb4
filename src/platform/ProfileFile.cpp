#include "platform/ProfileFile.h"

#include "common/RegularFile.h"

#include "common/AtomicFile.h"
#include "common/Cp1252.h"
#include "common/FileError.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <optional>

namespace envelopia {
namespace {

// Files this program writes are UTF-8 (paths on this platform may hold any
// character); a file in the old 8-bit set still reads correctly.
QString decodeLine(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return fromCp1252(bytes);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

ProfileData ProfileData::load(const QString &path)
{
    // A pipe or device in the file's place reads as no file, never blocks.
    const auto bytes = readRegularFile(path, kLargestDataFile);
    return bytes ? parse(*bytes) : ProfileData{};
}

ProfileData ProfileData::parse(const QByteArray &input)
{
    ProfileData profile;
    // A byte-order mark: UTF-8 is kept (and written back), UTF-16 is read
    // as the UTF-8 this program writes.
    QByteArray bytes = input;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        profile.m_utf8Mark = true;
        bytes.remove(0, 3);
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        bytes = QString(utf16(QByteArrayView(bytes).sliced(2))).toUtf8();
    }
    if (bytes.isEmpty())
        return profile;
    // Lines end in CR LF, LF, or CR alone; the file keeps its own.
    const char separator = bytes.contains('\n') ? '\n' : '\r';
    const qsizetype firstBreak = bytes.indexOf(separator);
    if (firstBreak >= 0 && separator == '\r')
        profile.m_eol = "\r";
    else if (firstBreak >= 0)
        profile.m_eol = (firstBreak > 0 && bytes[firstBreak - 1] == '\r') ? "\r\n" : "\n";
    profile.m_finalEol = bytes.endsWith(separator);

    QList<QByteArray> rawLines = bytes.split(separator);
    if (profile.m_finalEol)
        rawLines.removeLast();
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        QByteArray raw = rawLines[i];
        // The file's own line end goes; a carriage return in a file of line
        // feeds, or at the end of a last line without a line end, is text of
        // its line and is written back as it was.
        const bool ended = i + 1 < rawLines.size() || profile.m_finalEol;
        if (profile.m_eol == "\r\n" && ended && raw.endsWith('\r'))
            raw.chop(1);
        Line line{raw, {}, {}};
        const QByteArray trimmed = raw.trimmed();
        if (trimmed.startsWith('[')) {
            const qsizetype close = trimmed.indexOf(']');
            if (close > 0)
                line.section = decodeLine(trimmed.mid(1, close - 1)).trimmed();
        } else if (const qsizetype eq = raw.indexOf('='); eq > 0) {
            line.key = decodeLine(raw.left(eq)).trimmed();
        }
        profile.m_lines.append(line);
    }
    return profile;
}

qsizetype ProfileData::findSection(const QString &section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (!m_lines[i].section.isEmpty() && sameName(m_lines[i].section, section))
            return i;
    }
    return -1;
}

qsizetype ProfileData::sectionEnd(qsizetype sectionLine) const
{
    qsizetype end = sectionLine + 1;
    while (end < m_lines.size() && m_lines[end].section.isEmpty())
        ++end;
    return end;
}

std::optional<QString> ProfileData::value(const QString &section, const QString &key) const
{
    const qsizetype start = findSection(section);
    if (start < 0)
        return std::nullopt;
    const qsizetype end = sectionEnd(start);
    for (qsizetype i = start + 1; i < end; ++i) {
        const Line &line = m_lines[i];
        if (!line.key.isEmpty() && sameName(line.key, key))
            return decodeLine(line.raw.mid(line.raw.indexOf('=') + 1)).trimmed();
    }
    return std::nullopt;
}

void ProfileData::setValue(const QString &section, const QString &key, const QString &value)
{
    const Line newLine{(key + u'=' + value).toUtf8(), {}, key};
    qsizetype start = findSection(section);
    if (start < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().raw.trimmed().isEmpty())
            m_lines.append(Line{});
        m_lines.append(Line{('[' + section + ']').toUtf8(), section, {}});
        m_lines.append(newLine);
        return;
    }
    const qsizetype end = sectionEnd(start);
    qsizetype insertAt = start + 1;
    for (qsizetype i = start + 1; i < end; ++i) {
        if (!m_lines[i].key.isEmpty() && sameName(m_lines[i].key, key)) {
            m_lines[i] = newLine;
            return;
        }
        if (!m_lines[i].raw.trimmed().isEmpty())
            insertAt = i + 1;
    }
    m_lines.insert(insertAt, newLine);
}

bool ProfileData::removeValue(const QString &section, const QString &key)
{
    const qsizetype start = findSection(section);
    if (start < 0)
        return false;
    const qsizetype end = sectionEnd(start);
    for (qsizetype i = start + 1; i < end; ++i) {
        if (!m_lines[i].key.isEmpty() && sameName(m_lines[i].key, key)) {
            m_lines.removeAt(i);
            return true;
        }
    }
    return false;
}

QByteArray ProfileData::serialize() const
{
    QByteArray out = m_utf8Mark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        out += m_lines[i].raw;
        if (i + 1 < m_lines.size() || m_finalEol)
            out += m_eol;
    }
    return out;
}

QString readProfileText(const ProfileData &profile, const QString &section, const QString &key,
                        const QString &defaultValue)
{
    const auto value = profile.value(section, key);
    return value ? value->left(kProfileTextLimit) : defaultValue;
}

int readProfileInt(const ProfileData &profile, const QString &section, const QString &key,
                   int defaultValue)
{
    const auto value = profile.value(section, key);
    if (!value)
        return defaultValue;
    bool ok = false;
    int number = 0;
    if (value->size() > 2 && value->startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        number = QStringView(*value).mid(2).toInt(&ok, 16);
    else
        number = value->toInt(&ok, 10);
    return ok ? number : defaultValue;
}

quint8 readProfileByte(const ProfileData &profile, const QString &section, const QString &key,
                       quint8 defaultValue)
{
    return static_cast<quint8>(readProfileInt(profile, section, key, defaultValue) & 0xFF);
}

bool readProfileBool(const ProfileData &profile, const QString &section, const QString &key,
                     bool defaultValue)
{
    return readProfileInt(profile, section, key, defaultValue ? 1 : 0) != 0;
}

QString profileBool(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

namespace {

// The file's bytes; none when there is no file. A file that exists but
// cannot be read is never replaced by one that holds only the changed keys.
std::optional<QByteArray> readForChange(const QString &path)
{
    FileOpening failure;
    auto bytes = readRegularFile(path, kLargestDataFile, &failure);
    if (!bytes && failure.outcome != FileOpening::Missing)
        throw FileError(QStringLiteral("Cannot change the configuration file: ") + failure.error);
    return bytes;
}

ProfileData parsed(const std::optional<QByteArray> &bytes)
{
    return bytes ? ProfileData::parse(*bytes) : ProfileData();
}

} // namespace

void writeProfile(const QString &path, const QList<ProfileEntry> &entries)
{
    // A line break would split the value into a line of its own, a stray key
    // that the next start reads.
    for (const ProfileEntry &entry : entries) {
        if (holdsLineBreak(entry.value))
            throw FileError(QStringLiteral("%1 cannot be kept in the configuration file %2: it holds a line break")
                                .arg(shownWithLineBreaks(entry.value), path));
    }
    const std::optional<QByteArray> before = readForChange(path);
    ProfileData profile = parsed(before);
    for (const ProfileEntry &entry : entries)
        profile.setValue(entry.section, entry.key, entry.value);
    // A write that changes nothing (most writes at close) is left out, and
    // with it the wait for the disk.
    const QByteArray bytes = profile.serialize();
    if (before != bytes)
        writeFileOrThrow(path, bytes, QStringLiteral("the configuration file ") + path);
}

void removeProfileKey(const QString &path, const QString &section, const QString &key)
{
    ProfileData profile = parsed(readForChange(path));
    if (profile.removeValue(section, key))
        writeFileOrThrow(path, profile.serialize(), QStringLiteral("the configuration file ") + path);
}

} // namespace envelopia
