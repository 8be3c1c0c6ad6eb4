/*
 * Turns envelope data files and address books into JSON and checks the values that come out. Most
 * tests call inspectFile directly, on files they write to a temporary folder or on the program's
 * own data files; one runs the program with --inspect and parses its standard output. The result
 * is an array: one object for each envelope record, or for a book its header first and the entries
 * after it. Input that can't be shown gives no document but an error text, so the tests check the
 * document before they read from it.
 */
#include "cli/Inspect.h"
#include "envelope/EnvelopeData.h"
#include "support/ProgramRun.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <cmath>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace envelopia;
using envelopia::test::TempFolder;

TEST(Inspect, listsEveryRecordOfAnEnvelopeDataFileByFieldName)
{
    TempFolder dir;
    SlotRecords records = defaultSlotRecords(false);
    records[1].NoteText = QStringLiteral("AIR MAIL");
    // JSON has no form for a number that is not a number, so this field has to come out as null
    // and the rest of the record must still be listed.
    records[2].EnvHeight = std::nanf("");
    const QString path = dir.write(QStringLiteral("ENVUS.DAT"), envelopeDataBytes(records));

    const InspectResult result = inspectFile(path);
    ASSERT_TRUE(result.document) << qPrintable(result.error);
    const QJsonArray array = result.document->array();
    ASSERT_EQ(array.size(), 4);
    const QJsonObject first = array[0].toObject();
    EXPECT_EQ(first.size(), 27);
    EXPECT_EQ(first[QStringLiteral("EnvLength")].toDouble(), 9.5);
    // As a float, 4.12 is really about 4.1199999. Widened to double and written in full it would
    // not equal 4.12, so the value has to be written with the fewest digits that give the float
    // back.
    EXPECT_EQ(first[QStringLiteral("EnvHeight")].toDouble(), 4.12) << "shortest form of the float";
    EXPECT_EQ(first[QStringLiteral("AddressFont")].toObject()[QStringLiteral("Name")].toString(), QStringLiteral("ARIAL"));
    EXPECT_EQ(first[QStringLiteral("AddressFont")].toObject()[QStringLiteral("Size")].toInt(), 14);
    EXPECT_EQ(first[QStringLiteral("UseBarcode")].toInt(), 1);
    EXPECT_EQ(array[1].toObject()[QStringLiteral("NoteText")].toString(), QStringLiteral("AIR MAIL"));
    EXPECT_TRUE(array[2].toObject()[QStringLiteral("EnvHeight")].isNull());
}

TEST(Inspect, aSingleRecordFileAndFilesOfNoKnownKind)
{
    TempFolder dir;
    const InspectResult one = inspectFile(dir.write(QStringLiteral("one.rec"), defaultSlotRecord(4, true).toBytes()));
    ASSERT_TRUE(one.document);
    EXPECT_EQ(one.document->array().size(), 1);

    // The loop covers a file of no bytes and one of a thousand meaningless ones. The error must
    // name the file.
    for (const QByteArray &bytes : {QByteArray(), QByteArray(1000, 'x')}) {
        const InspectResult bad = inspectFile(dir.write(QStringLiteral("bad.dat"), bytes));
        EXPECT_FALSE(bad.document);
        EXPECT_TRUE(bad.error.contains(QStringLiteral("bad.dat"))) << qPrintable(bad.error);
    }
    EXPECT_FALSE(inspectFile(dir.path(QStringLiteral("missing.dat"))).document);

    // A device, a pipe and a folder are refused at once: nothing blocks,
    // nothing is read without end.
    const QString fifo = dir.path(QStringLiteral("pipe.dat"));
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. The kind of file must therefore be known before it is opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : {QStringLiteral("/dev/zero"), fifo, dir.path()}) {
        const InspectResult refused = inspectFile(path);
        EXPECT_FALSE(refused.document) << qPrintable(path);
        EXPECT_TRUE(refused.error.contains(QStringLiteral("not a regular file"))) << qPrintable(refused.error);
    }
}

TEST(Inspect, theProgramPrintsJsonWithoutAWindow)
{
    QProcessEnvironment env = test::childProgramEnvironment();
    // The child gets no choice of window platform from the test's environment, so --inspect has to
    // work before any window system is needed.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const test::ProgramRun run =
        test::runProgram({QStringLiteral("--inspect"), QStringLiteral(ENVELOPIA_PROGRAM_DIR "ENVMET.DAT")}, env);
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    const QJsonDocument doc = QJsonDocument::fromJson(run.out);
    ASSERT_EQ(doc.array().size(), 4);
    EXPECT_EQ(doc.array()[0].toObject()[QStringLiteral("EnvLength")].toDouble(), 8.66);

    EXPECT_EQ(test::runProgram({QStringLiteral("--inspect")}, env).exitCode, 2);
}

TEST(Inspect, addressBooksShowTheirHeaderAndEntries)
{
    const InspectResult book = inspectFile(QStringLiteral(ENVELOPIA_PROGRAM_DIR "DEFAULT.ADD"));
    ASSERT_TRUE(book.document) << qPrintable(book.error);
    const QJsonArray array = book.document->array();
    // At least two elements are needed: the header at 0 and the first entry at 1, both of which
    // are read below.
    ASSERT_GE(array.size(), 2);
    EXPECT_EQ(array[0].toObject()[QStringLiteral("Signature")].toString(), QStringLiteral("Envelopia 1.02"));
    EXPECT_EQ(array[0].toObject()[QStringLiteral("Captions")].toArray()[0].toString(), QStringLiteral("Phone:"));
    EXPECT_FALSE(array[1].toObject()[QStringLiteral("Line1")].toString().isEmpty());

    const InspectResult returns = inspectFile(QStringLiteral(ENVELOPIA_PROGRAM_DIR "RETURN.RTN"));
    ASSERT_TRUE(returns.document);
    EXPECT_EQ(returns.document->array()[1].toObject()[QStringLiteral("Line1")].toString(),
              QStringLiteral("Sample Return Address"));
    EXPECT_EQ(returns.document->array()[0].toObject()[QStringLiteral("Captions")].toArray()[0].toString(), QString());

    test::TempFolder dir;
    const InspectResult bad = inspectFile(dir.write(QStringLiteral("bad.add"), QByteArray(837, 'x')));
    EXPECT_FALSE(bad.document);
    EXPECT_TRUE(bad.error.contains(QStringLiteral("signature")));
}
