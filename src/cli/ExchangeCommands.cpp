#include "cli/ExchangeCommands.h"

#include "addressbook/AddressBookFile.h"
#include "cli/CommandPrinting.h"
#include "addressbook/ReturnAddresses.h"
#include "addressbook/SortList.h"
#include "common/AtomicFile.h"
#include "common/FileError.h"
#include "core/ConfigFile.h"
#include "exchange/BookImport.h"
#include "exchange/VCard.h"

#include <QFile>
#include <QFileInfo>

namespace envelopia {
namespace {

constexpr qint64 kDetectionHead = 64 * 1024;

// The separators the command line names.
std::optional<QChar> separatorNamed(const QString &name)
{
    if (name == QLatin1String(",") || name == QLatin1String("comma"))
        return QChar(u',');
    if (name == QLatin1String("tab"))
        return QChar(u'\t');
    if (name == QLatin1String(";") || name == QLatin1String("semicolon"))
        return QChar(u';');
    if (name == QLatin1String("space"))
        return QChar(u' ');
    return std::nullopt;
}

ImportMapping defaultMapping()
{
    ImportMapping mapping;
    for (int n = 0; n < 5; ++n)
        mapping.lines[std::size_t(n)] = {n};
    return mapping;
}

std::optional<QString> nextValue(const QStringList &arguments, qsizetype &i)
{
    if (i + 1 >= arguments.size())
        return std::nullopt;
    return arguments[++i];
}

QString unexpected(const QString &arg)
{
    return arg.startsWith(QLatin1String("--")) ? QStringLiteral("unknown option %1").arg(arg)
                                               : QStringLiteral("unexpected argument \"%1\"").arg(arg);
}

} // namespace

QString importUsage()
{
    return QStringLiteral("usage: envelopia --import FILE --book OUT.ADD [--append] [--skip-header] "
                          "[--separator , | tab | ; | space] [--map \"1 2;3;4 5 6;;\"]");
}

QString exportUsage()
{
    return QStringLiteral("usage: envelopia --export BOOK.ADD --to FILE (--csv | --tab | --vcard) [--utf8]");
}

std::variant<ImportMapping, QString> parseImportMap(const QString &text)
{
    const QStringList lines = text.split(u';');
    if (lines.size() > 5)
        return QStringLiteral("--map gives at most five address lines, separated by \";\"");
    ImportMapping mapping;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QStringList numbers = lines[n].split(u' ', Qt::SkipEmptyParts);
        if (numbers.size() > ImportMapping::FieldsPerLine)
            return QStringLiteral("--map: address line %1 takes at most five fields").arg(n + 1);
        for (const QString &number : numbers) {
            bool ok = false;
            const int field = number.toInt(&ok);
            if (!ok || field < 1)
                return QStringLiteral("--map: \"%1\" is no field number (fields count from 1)").arg(number);
            mapping.lines[std::size_t(n)] << field - 1;
        }
    }
    if (!mapping.hasLine1())
        return QStringLiteral("--map must give at least one field for address line 1");
    return mapping;
}

std::variant<ImportCommandLine, QString> parseImportArguments(const QStringList &arguments)
{
    ImportCommandLine request;
    request.mapping = defaultMapping();
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == QLatin1String("--append")) {
            request.append = true;
        } else if (arg == QLatin1String("--skip-header")) {
            request.skipHeader = true;
        } else if (arg == QLatin1String("--book") || arg == QLatin1String("--separator")
                   || arg == QLatin1String("--map")) {
            const std::optional<QString> value = nextValue(arguments, i);
            if (!value)
                return QStringLiteral("%1 needs a value").arg(arg);
            if (arg == QLatin1String("--book")) {
                request.book = *value;
            } else if (arg == QLatin1String("--separator")) {
                request.separator = separatorNamed(*value);
                if (!request.separator)
                    return QStringLiteral("--separator takes , tab ; or space, not \"%1\"").arg(*value);
            } else {
                const auto mapping = parseImportMap(*value);
                if (const QString *error = std::get_if<QString>(&mapping))
                    return *error;
                request.mapping = std::get<ImportMapping>(mapping);
            }
        } else if (!arg.startsWith(QLatin1String("--")) && request.file.isEmpty()) {
            request.file = arg;
        } else {
            return unexpected(arg);
        }
    }
    if (request.file.isEmpty())
        return QStringLiteral("--import needs the file to read");
    if (request.book.isEmpty())
        return QStringLiteral("--import needs --book OUT.ADD");
    return request;
}

std::variant<ExportCommandLine, QString> parseExportArguments(const QStringList &arguments)
{
    ExportCommandLine request;
    int types = 0;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == QLatin1String("--csv") || arg == QLatin1String("--tab") || arg == QLatin1String("--vcard")) {
            request.type = arg == QLatin1String("--tab") ? ExportType::Tab : ExportType::Comma;
            request.vcard = arg == QLatin1String("--vcard");
            ++types;
        } else if (arg == QLatin1String("--utf8")) {
            request.encoding = ExportEncoding::Utf8;
        } else if (arg == QLatin1String("--to")) {
            const std::optional<QString> value = nextValue(arguments, i);
            if (!value)
                return QStringLiteral("--to needs a value");
            request.file = *value;
        } else if (!arg.startsWith(QLatin1String("--")) && request.book.isEmpty()) {
            request.book = arg;
        } else {
            return unexpected(arg);
        }
    }
    if (request.book.isEmpty())
        return QStringLiteral("--export needs the book to write out");
    if (request.file.isEmpty())
        return QStringLiteral("--export needs --to FILE");
    if (types != 1)
        return QStringLiteral("--export needs one of --csv, --tab and --vcard");
    return request;
}

int runImport(const ImportCommandLine &request, const AppFolders &folders, QTextStream &out, QTextStream &err)
{
    QFile file(request.file);
    if (QFileInfo(request.file).isDir() || !file.open(QIODevice::ReadOnly)) {
        err << "envelopia: cannot read " << request.file << Qt::endl;
        return 1;
    }
    const bool exists = QFileInfo::exists(request.book);
    if (exists && !request.append) {
        err << "envelopia: " << request.book << " exists; add --append to add to it, or name a new book" << Qt::endl;
        return 1;
    }
    TSortList book(folders.dataFile(QString::fromLatin1(kReturnAddressFile)));
    book.fileName = request.book;
    AddressCaptions captions = AddressCaptions::defaults();
    if (exists && !ReadFile(book, captions)) {
        err << "envelopia: " << request.book << " is not an Envelopia address book" << Qt::endl;
        return 1;
    }
    ImportSource source;
    source.path = request.file;
    source.mapping = request.mapping;
    source.skipHeader = request.skipHeader;
    if (!isVCardFile(request.file)) {
        // The format from the head of the file, as the import window proposes it.
        const QByteArray head = file.read(kDetectionHead);
        source.encoding = detectTextEncoding(head);
        const QString headText = decodeText(head, source.encoding);
        source.format.lineEnd = detectLineEnd(headText);
        const QStringList preview = readLines(headText, source.format.lineEnd, kPreviewLines);
        if (request.separator) {
            source.format.separator = *request.separator;
        } else {
            source.format.columnBreaks = detectColumnBreaks(preview);
            detectSeparator(source.format, preview);
        }
    }
    // Nothing a book cannot hold is turned into "?" behind the user's back.
    const ImportReading reading = readImportFile(source);
    if (!reading.unstorable.isEmpty()) {
        err << "envelopia: " << reading.unstorable.size() << " characters of " << request.file
            << " cannot be stored in an address book (the first is \"" << reading.unstorable.first()
            << "\"); nothing was imported" << Qt::endl;
        return 1;
    }
    try {
        if (exists) {
            const QString backup = importBackupPath(request.book);
            QFile::remove(backup);
            if (!QFile::copy(request.book, backup))
                err << "envelopia: can't create " << backup << Qt::endl;
            for (const AddressRecord &entry : reading.entries)
                book.append(entry);
            if (!SaveFile(book, captions))
                throw FileError(QStringLiteral("Cannot write %1").arg(request.book));
            out << reading.linesRead << " records appended to: " << request.book << Qt::endl;
        } else {
            writeAddressFile(request.book, reading.entries, captions.list());
            out << reading.linesRead << " records Saved to: " << request.book << Qt::endl;
        }
    } catch (const FileError &error) {
        err << "envelopia: " << error.message() << Qt::endl;
        return 1;
    }
    return 0;
}

int runExport(const ExportCommandLine &request, const AppFolders &folders, QTextStream &out, QTextStream &err)
{
    AppConfig config = AppConfig::defaults(folders.dataFolder);
    ConfigFile(folders.configPath).read(config);
    auto book = readCommandBook(request.book, config, folders);
    if (const QString *error = std::get_if<QString>(&book)) {
        err << "envelopia: " << *error << Qt::endl;
        return 1;
    }
    const TSortList &list = std::get<TSortList>(book);
    const QByteArray bytes = request.vcard ? writeVCards(list) : exportBook(list, request.type, request.encoding);
    const AtomicWrite written = writeFileAtomically(request.file, bytes);
    if (!written) {
        err << "envelopia: Can't make " << request.file << ": " << written.error << Qt::endl;
        return 1;
    }
    out << list.count() << " Lines saved to " << request.file << Qt::endl;
    return 0;
}

} // namespace envelopia
