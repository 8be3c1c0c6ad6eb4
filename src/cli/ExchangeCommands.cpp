/*
 * Parses the command lines for importing address records into a book and for exporting a book,
 * then carries both out. The parsers return either a filled request or one sentence of error text,
 * and touch no files. An import opens the source, loads the book if it exists, settles encoding,
 * separator and field mapping from the file's head and the options, and reads every entry before
 * anything is written. An export reads the book in its configured order, builds the whole output
 * in memory and then writes it. Both runs return 0 on success and 1 after a reason on `err`.
 */
#include "cli/ExchangeCommands.h"

#include "addressbook/UnicodeBookNotice.h"
#include "addressbook/AddressBookFile.h"
#include "cli/CommandPrinting.h"
#include "addressbook/ReturnAddresses.h"
#include "addressbook/SortList.h"
#include "common/AtomicFile.h"
#include "common/FileError.h"
#include "common/RegularFile.h"
#include "core/ConfigFile.h"
#include "core/SenderCountry.h"
#include "exchange/BookImport.h"
#include "exchange/ExportTarget.h"
#include "exchange/KnownExports.h"
#include "exchange/RecordSplitter.h"
#include "exchange/VCard.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace envelopia {
namespace {

// The guesses about encoding, separator and header are made from at most this many bytes (65536),
// so a large file is not decoded twice in full.
constexpr qint64 kDetectionHead = 64 * 1024;

// The separators the command line names.
std::optional<QChar> separatorNamed(const QString &name)
{
    // The words exist beside the signs because a shell would take an unquoted ; as the end of the
    // command and drop an unquoted blank. Matching is exact, so "TAB" is not accepted and gives
    // nothing.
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

// Moves the caller's index onto the value, so the loop's own ++i then steps past it. The value is
// taken as it stands, even if it begins with "--". With no argument left, the index stays where it
// was.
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

// Every byte to the pipe or terminal, or the system's reason.
QString writeToStandardOutput(QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // One write may take only part of the bytes, as a pipe often does: of 100000 bytes the
        // first call may take 65536, and the next starts at that offset with 34464 left. An
        // interrupted call wrote nothing and is simply repeated.
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return systemErrorText(errno);
        done += written;
    }
    return QString();
}

} // namespace

QString importUsage()
{
    return QStringLiteral("usage: envelopia --import FILE --book OUT.ADD [--append] [--skip-header] "
                          "[--separator , | tab | ; | space | --columns 10,25,40] [--encoding utf-8 | utf-16 | windows-1252] "
                          "[--map \"1 2;3;4 5 6;;\"] [--misc \"6;7;8;;\"]");
}

QString exportUsage()
{
    return QStringLiteral("usage: envelopia --export BOOK.ADD --to FILE|- (--csv | --tab | --vcard) [--utf8]");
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
    // Checked only after all parts are read, as an empty first part is well formed by itself: ";2"
    // gets this far and is refused here.
    if (!mapping.hasLine1())
        return QStringLiteral("--map must give at least one field for address line 1");
    return mapping;
}

// Writes into the mapping it is given and returns text only on an error. "6;7;8;;" stores 5, 6, 7,
// -1, -1, where -1 means no field. A shorter list leaves the remaining entries as they were. After
// an error the earlier entries are already changed, so the caller must drop the mapping.
std::optional<QString> parseImportMisc(const QString &text, ImportMapping &mapping)
{
    const QStringList fields = text.split(u';');
    if (fields.size() > 5)
        return QStringLiteral("--misc gives at most five optional fields, separated by \";\"");
    for (qsizetype k = 0; k < fields.size(); ++k) {
        const QString number = fields[k].trimmed();
        if (number.isEmpty()) {
            mapping.misc[std::size_t(k)] = -1;
            continue;
        }
        bool ok = false;
        const int field = number.toInt(&ok);
        if (!ok || field < 1)
            return QStringLiteral("--misc: \"%1\" is no field number (fields count from 1)").arg(number);
        mapping.misc[std::size_t(k)] = field - 1;
    }
    return std::nullopt;
}

// Options may come in any order, so what depends on several of them is checked after the loop. An
// option given twice keeps its last value.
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
        } else if (arg == QLatin1String("--columns")) {
            const std::optional<QString> value = nextValue(arguments, i);
            if (!value)
                return QStringLiteral("--columns needs a value");
            QList<int> breaks;
            for (const QString &part : value->split(u',')) {
                bool ok = false;
                const int position = part.trimmed().toInt(&ok);
                // Positions must rise strictly, so "10,10" and "25,10" are refused. An empty value
                // splits into one empty part, which is no number, so an accepted list holds at
                // least one break.
                if (!ok || position < 1 || (!breaks.isEmpty() && position <= breaks.last()))
                    return QStringLiteral("--columns takes each column's last position, increasing and counted from "
                                          "1 (\"10,25,40\"), not \"%1\"")
                        .arg(*value);
                breaks << position;
            }
            request.columnBreaks = breaks;
        } else if (arg == QLatin1String("--book") || arg == QLatin1String("--separator")
                   || arg == QLatin1String("--map") || arg == QLatin1String("--misc")
                   || arg == QLatin1String("--encoding")) {
            const std::optional<QString> value = nextValue(arguments, i);
            if (!value)
                return QStringLiteral("%1 needs a value").arg(arg);
            if (arg == QLatin1String("--book")) {
                request.book = *value;
            } else if (arg == QLatin1String("--separator")) {
                request.separator = separatorNamed(*value);
                if (!request.separator)
                    return QStringLiteral("--separator takes , tab ; or space, not \"%1\"").arg(*value);
            } else if (arg == QLatin1String("--encoding")) {
                const QString name = value->toLower();
                if (name == QLatin1String("utf-8") || name == QLatin1String("utf8"))
                    request.encoding = TextEncoding::Utf8;
                else if (name == QLatin1String("utf-16") || name == QLatin1String("utf16"))
                    request.encoding = TextEncoding::Utf16LE; // the byte order from the file
                else if (name == QLatin1String("windows-1252") || name == QLatin1String("cp1252"))
                    request.encoding = TextEncoding::Windows1252;
                else
                    return QStringLiteral("--encoding takes utf-8, utf-16 or windows-1252, not \"%1\"").arg(*value);
            } else if (arg == QLatin1String("--misc")) {
                if (const auto error = parseImportMisc(*value, request.mapping))
                    return *error;
                // Either mapping option sets this, and it stops runImport from replacing the
                // user's choice when it recognises the header.
                request.mapped = true;
            } else {
                const auto mapping = parseImportMap(*value);
                if (const QString *error = std::get_if<QString>(&mapping))
                    return *error;
                // --map replaces the whole mapping. The optional fields are carried over so that a
                // --misc given earlier survives and the order of the two options makes no
                // difference.
                const auto misc = request.mapping.misc;
                request.mapping = std::get<ImportMapping>(mapping);
                request.mapping.misc = misc;
                request.mapped = true;
            }
        } else if (!arg.startsWith(QLatin1String("--")) && request.file.isEmpty()) {
            // Only the first bare argument is the file; a second one falls through to the error
            // below.
            request.file = arg;
        } else {
            return unexpected(arg);
        }
    }
    if (request.file.isEmpty())
        return QStringLiteral("--import needs the file to read");
    // Each of the two sets the type of the format in runImport, so only one can hold.
    if (request.separator && request.columnBreaks)
        return QStringLiteral("--columns is for fixed-width files and --separator for separated ones: give one");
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
            // --vcard leaves the type at Comma, but runExport looks at the vcard flag first and
            // then never uses the type.
            request.type = arg == QLatin1String("--tab") ? ExportType::Tab : ExportType::Comma;
            request.vcard = arg == QLatin1String("--vcard");
            // Counts the options rather than remembering the last, so that --csv with --tab, or
            // --csv twice, gives 2 and is refused after the loop, just as 0 is.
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

// The file's suffix decides before its content does. A csv file is only tested for comma or
// semicolon, since both are in use under that name; tsv and tab files get a tab unexamined. For
// other names the proposal from the text is returned whole, line end included.
ImportFormat commandLineFormat(QStringView head, const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    ImportFormat format;
    // Must come before the separator test, which needs the line end to cut the head into records.
    format.lineEnd = detectLineEnd(head);
    if (suffix == QLatin1String("csv")) {
        format.separator = separatorOfRecords(head, format.lineEnd, {u',', u';'});
        return format;
    }
    if (suffix == QLatin1String("tsv") || suffix == QLatin1String("tab")) {
        format.separator = u'\t';
        return format;
    }
    return proposeFormat(head);
}

// Nothing is written until the source has been read to its end without an error and gave at least
// one entry. Notes and errors go to `err`, and the final count goes to `out`.
int runImport(const ImportCommandLine &request, const AppFolders &folders, QTextStream &out, QTextStream &err)
{
    QFile file(request.file);
    if (const FileOpening opening = openRegularFile(file, kLargestImport); !opening) {
        err << "envelopia: " << opening.error << "; nothing was imported" << Qt::endl;
        return 1;
    }
    // Asked once, and the answer steers the rest of the run: whether entries are collected or
    // packed, whether a backup is made, and how the book is saved. --append with a missing book
    // just makes a new one.
    const bool exists = QFileInfo::exists(request.book);
    if (exists && !request.append) {
        err << "envelopia: " << request.book << " exists; add --append to add to it, or name a new book" << Qt::endl;
        return 1;
    }
    TSortList book(folders.dataFile(QString::fromLatin1(kReturnAddressFile)));
    // ReadFile and SaveFile are given no path of their own, so the name has to be in the list
    // before either is called.
    book.fileName = request.book;
    AddressCaptions captions = AddressCaptions::defaults();
    if (exists) {
        if (const BookReading reading = ReadFile(book, captions); !reading) {
            err << "envelopia: " << reading.error << Qt::endl;
            return 1;
        }
    }
    // Defaults come first and the configuration file is read over them. The import needs this for
    // the sender's country, which the header recognition and the reading both use.
    AppConfig config = AppConfig::defaults(folders.dataFolder);
    ConfigFile(folders.configPath).read(config);
    ImportSource source;
    source.path = request.file;
    source.sender = senderCountry(config);
    source.mapping = request.mapping;
    source.skipHeader = request.skipHeader;
    // Files that name their own fields skip all detection. --encoding, --separator and --columns
    // are applied only inside this block, so they have no effect on such files.
    if (!bringsOwnFields(request.file)) {
        // peek leaves the read position at the start, so the encoding detection that follows still
        // sees the file from its first byte.
        const QByteArray head = file.peek(kDetectionHead);
        // A request for UTF-16 is stored as Utf16LE whichever byte order is meant, so the head is
        // consulted for the real order. Other named encodings are used as given.
        if (!request.encoding)
            source.encoding = detectTextEncoding(file);
        else
            source.encoding = *request.encoding == TextEncoding::Utf16LE ? utf16Order(head) : *request.encoding;
        const QString headText = decodeText(head, source.encoding);
        source.format = commandLineFormat(headText, request.file);
        // Options are laid over the guessed format, not used in place of it, so the detected line
        // end is kept.
        if (request.separator) {
            source.format.type = ImportFileType::Delimited;
            source.format.separator = *request.separator;
        }
        if (request.columnBreaks) {
            source.format.type = ImportFileType::Fixed;
            source.format.columnBreaks = *request.columnBreaks;
        }
        // Needs the final format, as the header is cut with the separator just settled. value(0)
        // yields an empty record for an empty file instead of reading past the list. A match skips
        // the header line even without --skip-header.
        if (!request.mapped && source.format.type == ImportFileType::Delimited) {
            const QStringList header = parseLine(source.format, readRecords(headText, source.format, 1).value(0));
            if (const auto known = recogniseExport(header, source.sender)) {
                source.mapping = known->mapping;
                source.skipHeader = true;
                err << "envelopia: the header is that of " << known->description
                    << "; its fields are mapped and the header line skipped" << Qt::endl;
            }
        }
    }
    // A new book takes the entries packed as they are read, an existing one
    // into its list.
    NewBookWriter newBook;
    // Entries for an existing book wait here, apart from the book, so a reading that fails halfway
    // leaves the loaded list as it was.
    QList<AddressRecord> appended;
    const ImportReading reading = readImportFile(source, [&](const AddressRecord &entry) {
        if (exists)
            appended << entry;
        else
            newBook.add(entry);
    });
    const qsizetype entries = exists ? appended.size() : newBook.count();
    if (!reading.error.isEmpty()) {
        err << "envelopia: " << request.file << ": " << reading.error << "; nothing was imported" << Qt::endl;
        return 1;
    }
    for (const QString &sentence : reading.report.sentences())
        err << "envelopia: " << sentence << Qt::endl;
    // A run without entries counts as a failure, so a script notices it, and no empty book is
    // created.
    if (entries == 0) {
        err << "envelopia: " << request.file << " gave no entry; " << request.book << " was not written" << Qt::endl;
        return 1;
    }
    // A book that turns to the Unicode form is said to, as the window says it.
    const TextForm before = exists ? bookForm(book, captions) : TextForm::Cp1252;
    // Filled in by whichever save runs below. The form before had to be taken ahead of the
    // appending, because the new entries can change it.
    TextForm after = TextForm::Cp1252;
    try {
        if (exists) {
            // The backup replaces the last one only once it is whole; a book
            // whose backup cannot be made is left as it is.
            const QString backup = importBackupPath(request.book);
            FileOpening opening;
            // The backup is made from the bytes on disk, not from the loaded list, so it is an
            // exact copy of the old book.
            const auto bytes = readRegularFile(request.book, kLargestBook, &opening);
            if (!bytes)
                throw FileError(opening.error + QStringLiteral("; nothing was appended"));
            if (const AtomicWrite copied = writeFileAtomically(backup, *bytes); !copied)
                throw FileError(QStringLiteral("can't create %1: %2; nothing was appended").arg(backup, copied.error));
            // The list grows only after the backup is in place; a failure up to here leaves the
            // book's file untouched.
            for (const AddressRecord &entry : std::as_const(appended))
                book.append(entry);
            if (!SaveFile(book, captions, &after))
                throw FileError(QStringLiteral("Cannot write %1; nothing was appended").arg(request.book));
            out << entries << " records appended to: " << request.book << Qt::endl;
        } else {
            after = newBook.write(request.book, captions.list());
            out << entries << " records Saved to: " << request.book << Qt::endl;
        }
    } catch (const FileError &error) {
        err << "envelopia: " << error.message() << Qt::endl;
        return 1;
    }
    // Said only when the form changes: a book already in the Unicode form gets no notice. A new
    // book starts as Cp1252 in this comparison, so it gets one if its entries need it.
    if (before == TextForm::Cp1252 && after == TextForm::WideUtf8)
        err << "envelopia: " << request.book << " holds letters beyond Western European text and is saved in the "
            << "Unicode form; older versions of Envelopia show such text wrongly" << Qt::endl;
    return 0;
}

// The content is complete before any output is opened, so a book that cannot be read leaves no
// partial export. Remarks about changed fields follow only after a successful write.
int runExport(const ExportCommandLine &request, const AppFolders &folders, QTextStream &out, QTextStream &err)
{
    AppConfig config = AppConfig::defaults(folders.dataFolder);
    ConfigFile(folders.configPath).read(config);
    AddressCaptions captions = AddressCaptions::defaults();
    auto book = readCommandBook(request.book, config, folders, &captions);
    if (const QString *error = std::get_if<QString>(&book)) {
        err << "envelopia: " << *error << Qt::endl;
        return 1;
    }
    // Refers into the variant above, which must therefore live as long as the list is used.
    const TSortList &list = std::get<TSortList>(book);
    const bool toStandardOutput = request.file == QLatin1String("-");
    // Standard output has no file that could clash with the book, so the check is left out for
    // "-".
    if (const auto problem = toStandardOutput ? std::nullopt : exportTargetProblem(list.fileName, request.file)) {
        err << "envelopia: " << *problem << Qt::endl;
        return 1;
    }
    // vCards carry a changed-field count of 0, so the remark about tabs and line breaks stays
    // away. The requested encoding is passed on only for separated text.
    const ExportText text =
        request.vcard ? ExportText{writeVCards(list, senderCountry(config), captions.list()), 0} : exportBook(list, request.type, request.encoding);
    if (toStandardOutput) {
        // The lines go to the pipe; what is said about them to the terminal.
        if (const QString problem = writeToStandardOutput(text.bytes); !problem.isEmpty()) {
            err << "envelopia: Can't write the export to standard output: " << problem << Qt::endl;
            return 1;
        }
        err << "envelopia: " << list.count() << " Lines written to standard output" << Qt::endl;
    } else {
        // The target is replaced as a whole or not at all, so an earlier export under that name
        // survives a failed write.
        const AtomicWrite written = writeFileAtomically(request.file, text.bytes);
        if (!written) {
            err << "envelopia: Can't make " << request.file << ": " << written.error << Qt::endl;
            return 1;
        }
        out << list.count() << " Lines saved to " << request.file << Qt::endl;
    }
    if (text.fieldsChanged > 0)
        err << "envelopia: " << text.fieldsChanged
            << (text.fieldsChanged == 1 ? " field held" : " fields held")
            << " a tab or line break, written as a blank so the columns stay in place" << Qt::endl;
    if (text.writtenAsUtf8Instead)
        err << "envelopia: " << utf8InsteadNote() << Qt::endl;
    return 0;
}

} // namespace envelopia
