// Writes the shipped files that the program's own writers produce into the
// program folder given as the only argument. Each file is written whole to a
// temporary name and renamed, so an interrupted build leaves no torn file.
#include "common/AtomicFile.h"
#include "addressbook/AddressBookFile.h"
#include "addressbook/ReturnAddresses.h"
#include "contentlists/ListFiles.h"
#include "core/AppConfig.h"
#include "addressbook/SortList.h"
#include "contentlists/BuiltinLists.h"
#include "contentlists/BuiltinLogos.h"
#include "envelope/EnvelopeData.h"
#include "envelope/EnvelopePictures.h"
#include "labels/LabelData.h"
#include "labels/SheetCatalogueText.h"
#include "printsetup/FeedMethods.h"
#include "printsetup/FeedPictures.h"
#include "tools/ShippedSheets.h"

#include <QBuffer>
#include <QDir>
#include <QSaveFile>
#include <cstdio>

using namespace envelopia;

namespace {

// Reports a failure on stderr with the path and the system's reason and passes it on as false, so
// main can chain the writes with && and stop at the first that fails.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    const AtomicWrite written = writeFileAtomically(path, bytes);
    if (!written)
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(written.error));
    return bool(written);
}

// A few addresses of our own to show what a book looks like.
QList<AddressRecord> sampleAddressBook()
{
    // Columns 0 to 4 are the address lines and column 5 is the first optional field, here a phone
    // number. Unused columns are written as "" so that each row has its six strings.
    const char *const rows[][6] = {
        {"Acme Widget Company", "Attn: Shipping", "1200 Industrial Parkway", "Springfield, IL  62704-1234", "",
         "217-555-0100"},
        {"Mary Smith", "1212 Elm Street", "Springfield, IL  62704", "", "", "217-555-0123"},
        {"Dr. Robert Jones Jr.", "77 Harbor View Road", "Apt 4B", "Portland, ME  04101", "", ""},
        {"Northside Public Library", "Friends of the Library", "300 Main Street", "Austin, TX  78701", "", ""},
    };
    QList<AddressRecord> book;
    for (const auto &row : rows) {
        AddressRecord r;
        for (int i = 0; i < 5; ++i)
            r.fields[i] = QString::fromLatin1(row[i]);
        r.fields[5] = QString::fromLatin1(row[5]);
        book.append(r);
    }
    return book;
}

} // namespace

// Exits with 2 on a wrong number of arguments, 1 when a folder or file cannot be made and 0
// otherwise. argc counts the program's own name, so 3 means that the optional icon folder was
// given too.
int main(int argc, char *argv[])
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: envelopia_gen PROGRAM-FOLDER [ICON-FOLDER]\n");
        return 2;
    }
    // The desktop icon in the sizes the icon theme asks for, drawn like the
    // slot buttons' business envelope.
    if (argc == 3) {
        const QDir icons(QString::fromLocal8Bit(argv[2]));
        if (!icons.mkpath(QStringLiteral("."))) {
            std::fprintf(stderr, "cannot create %s\n", argv[2]);
            return 1;
        }
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            QByteArray png;
            // The picture is encoded into memory first, because writeFile takes finished bytes.
            // The buffer has to be open for writing before save can fill the array.
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            drawApplicationIcon(size).save(&buffer, "PNG");
            if (!writeFile(icons.filePath(QStringLiteral("envelopia-%1.png").arg(size)), png))
                return 1;
        }
    }
    const QDir program(QString::fromLocal8Bit(argv[1]));
    // mkpath creates the missing parents as well, so this one call also makes the program folder
    // that the writes below need.
    if (!program.mkpath(QStringLiteral("Logos"))) {
        std::fprintf(stderr, "cannot create %s/Logos\n", argv[1]);
        return 1;
    }
    // From here on ok carries the result. Once a write fails, the && skips the later ones, though
    // the loops still run to their end.
    bool ok = writeFile(program.filePath(QString::fromLatin1(kNoteListFile)), listFileBytes(builtinNoteList()))
        && writeFile(program.filePath(QString::fromLatin1(kPrefixListFile)), listFileBytes(builtinPrefixList()));
    // The time is a fixed text, so the header's time field does not change from one run to the
    // next.
    ok = ok && writeFile(program.filePath(QString::fromLatin1(kDefaultAddressBook)),
                         addressFileBytes(sampleAddressBook(), AddressCaptions::defaults().list(), QStringLiteral("12:00:00")));
    ok = ok && writeFile(program.filePath(QString::fromLatin1(kReturnAddressFile)),
                         addressFileBytes({sampleReturnAddress()}, {}, QStringLiteral("12:00:00")));
    ok = ok && writeFile(program.filePath(QString::fromLatin1(kShippedSheetsFile)), sheetText(shippedSheets()));
    // The same flag picks the file names and the records, so each mode's data goes under that
    // mode's name.
    for (bool metric : {false, true}) {
        const QString name = QString::fromLatin1(modeFiles(metric).envelopeData);
        ok = ok && writeFile(program.filePath(name), envelopeDataBytes(defaultSlotRecords(metric)));
        const QString labels = QString::fromLatin1(modeFiles(metric).labelData);
        ok = ok && writeFile(program.filePath(labels), labelDataBytes(defaultLabelRecords(metric)));
    }
    for (const BuiltinLogo &logo : builtinLogos()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        logo.image.save(&buffer, "BMP");
        ok = ok && writeFile(program.filePath(QStringLiteral("Logos/") + logo.fileName), bytes);
    }
    // The feed pictures of the feed window, for the help page that explains them.
    ok = ok && program.mkpath(QStringLiteral("help"));
    // Feeds are counted from 1 and the last one is included, so the first picture is
    // help/feed-1.png.
    for (int feed = 1; feed <= kFeedButtonCount; ++feed) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        drawFeedPicture(feed, 64).save(&buffer, "PNG");
        ok = ok && writeFile(program.filePath(QStringLiteral("help/feed-%1.png").arg(feed)), png);
    }
    return ok ? 0 : 1;
}
