// Writes the shipped files that the program's own writers produce into the
// program folder given as the only argument. Each file is written whole to a
// temporary name and renamed, so an interrupted build leaves no torn file.
#include "contentlists/BuiltinLists.h"
#include "contentlists/BuiltinLogos.h"
#include "envelope/EnvelopeData.h"

#include <QBuffer>
#include <QDir>
#include <QSaveFile>
#include <cstdio>

using namespace envelopia;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: envelopia_gen PROGRAM-FOLDER\n");
        return 2;
    }
    const QDir program(QString::fromLocal8Bit(argv[1]));
    if (!program.mkpath(QStringLiteral("Logos"))) {
        std::fprintf(stderr, "cannot create %s/Logos\n", argv[1]);
        return 1;
    }
    bool ok = writeFile(program.filePath(QStringLiteral("NOTELIST.TXT")), listFileBytes(builtinNoteList()))
        && writeFile(program.filePath(QStringLiteral("TITLES.TXT")), listFileBytes(builtinPrefixList()));
    for (bool metric : {false, true}) {
        const QString name = QString::fromLatin1(modeFiles(metric).envelopeData);
        ok = ok && writeFile(program.filePath(name), envelopeDataBytes(defaultSlotRecords(metric)));
    }
    for (const BuiltinLogo &logo : builtinLogos()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        logo.image.save(&buffer, "BMP");
        ok = ok && writeFile(program.filePath(QStringLiteral("Logos/") + logo.fileName), bytes);
    }
    return ok ? 0 : 1;
}
