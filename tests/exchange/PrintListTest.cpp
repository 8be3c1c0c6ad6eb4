/*
 * Checks on small books what a print list takes from them, how it sorts, and how the address
 * listing is laid out in pages on a recording canvas. Entries are picked and removed by key, which
 * is their position written as text. The first lines of a print list then choose what a new book
 * file receives, so two entries sharing a first line matter there.
 */
#include "addressbook/AddressBookFile.h"
#include "addressbook/SortList.h"
#include "exchange/AddressListing.h"
#include "exchange/PrintList.h"
#include "platform/RecordingCanvas.h"
#include "support/AddressFixtures.h"
#include "support/QtValuePrinting.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// The two "amy Zimmer" entries differ in street and town, and their lower-case "a" shows whether
// sorting heeds case.
TSortList book()
{
    TSortList list{QString()};
    list.append(entry({"Zed Adams", "", "Austin, TX 78701"}));
    list.append(entry({"amy Zimmer", "1 Elm St", "Springfield, IL 62704"}));
    list.append(entry({"Bob Brown Jr.", "9 Oak Rd", "Portland, ME 04101"}));
    list.append(entry({"amy Zimmer", "2 Pine St", "Salem, OR 97301"}));
    return list;
}

QStringList firstLines(const TPrintList &list)
{
    QStringList out;
    for (qsizetype i = 0; i < list.count(); ++i)
        out << list.entry(i).lines[0];
    return out;
}

} // namespace

TEST(PrintList, pickedEntriesAreAddedOncePackedAndUpToAKeyTheBookLacks)
{
    const TSortList addresses = book();
    TPrintList picked;
    EXPECT_EQ(picked.addPicked(addresses, {"0", "2", "0"}), 2);
    EXPECT_EQ(picked.entry(0).lines[1], QStringLiteral("Austin, TX 78701")) << "an empty Line 2 is left out";
    // Key 1 is added, 99 is unknown and ends the move, so key 3 is not reached and the count goes
    // from 2 to 3.
    EXPECT_EQ(picked.addPicked(addresses, {"1", "99", "3"}), 1) << "the move stops at a key not found";
    EXPECT_EQ(picked.count(), 3);

    TPrintList all;
    all.addAll(addresses);
    EXPECT_EQ(all.count(), 4);
    EXPECT_EQ(all.entry(0).lines[1], QString()) << "Move All keeps the empty slot";
    // Keys 1 and 3 are positions before the removal: both Zimmers go, and the unknown 7 does
    // nothing.
    all.removeKeys({"1", "3", "7"});
    EXPECT_EQ(firstLines(all), (QStringList{"Zed Adams", "Bob Brown Jr."}));

    // 43 characters go in and the line is cut to 40.
    TPrintObj longLine = TPrintObj::fromAddress(entry({"0123456789012345678901234567890123456789XYZ"}));
    EXPECT_EQ(longLine.lines[0].size(), 40);
}

TEST(PrintList, sortsByFirstLineOrLastWordOrNotAtAll)
{
    TPrintList list;
    list.addAll(book());
    list.sortBy(PrintListOrder::AsPicked);
    EXPECT_EQ(firstLines(list).first(), QStringLiteral("Zed Adams"));
    list.sortBy(PrintListOrder::FirstLine);
    EXPECT_EQ(firstLines(list), (QStringList{"amy Zimmer", "amy Zimmer", "Bob Brown Jr.", "Zed Adams"}));
    list.sortBy(PrintListOrder::LastWord);
    EXPECT_EQ(firstLines(list), (QStringList{"Zed Adams", "Bob Brown Jr.", "amy Zimmer", "amy Zimmer"}));
    EXPECT_EQ(list.addresses().value(0), (QStringList{"Zed Adams", "Austin, TX 78701"}));
}

TEST(PrintList, aNewBookFromThePrintListTakesEveryEntryOfItsFirstLines)
{
    TempFolder dir;
    const TSortList addresses = book();
    TPrintList picked;
    picked.addPicked(addresses, {"1"});
    const QString path = dir.path(QStringLiteral("NEW.ADD"));
    ASSERT_TRUE(saveSubset(addresses, path, firstLines(picked), AddressCaptions::defaults()));
    TSortList back(QString{});
    back.fileName = path;
    AddressCaptions captions;
    ASSERT_TRUE(ReadFile(back, captions));
    // One entry was picked, but the subset is chosen by first line, which entry 3 shares.
    EXPECT_EQ(back.count(), 2) << "both entries of that first line";
}

TEST(AddressListing, entriesAreNeverSplitAcrossPagesAndCancelLeavesNothing)
{
    TSortList addresses{QString()};
    for (int i = 0; i < 40; ++i)
        addresses.append(entry({"Name", "Street", "Town", "", "", "555-0101"}));
    const QStringList captions = AddressCaptions::defaults().list();

    RecordingCanvas canvas;
    ASSERT_EQ(PrintAddressListing(canvas, addresses, captions), ListingResult::Printed);
    // 10 points at 600 dpi: a line is 83 + 8 dots, the leading 8; an entry
    // takes 5 lines, 4 gaps and one more line.
    const double h = (83 + 8) / 600.0;
    const double gap = 8 / 600.0;
    const double entryHeight = 6 * h + 4 * gap;
    int perPage = 0;
    // An entry is 578 dots high, about 0.963 inch. Starting at 1.0, tops up to 9.09 fit, which is
    // 9 entries a page, so 40 entries need 5 pages and 4 page breaks.
    for (double y = 1.0; y <= 10.0 - 6 * h || perPage == 0; y += entryHeight)
        ++perPage;
    EXPECT_EQ(canvas.callsOf(CanvasCall::NewPage).size(), (40 + perPage - 1) / perPage - 1);
    EXPECT_EQ(canvas.documentsEnded(), 1);
    const QList<CanvasCall> texts = canvas.callsOf(CanvasCall::TextOut);
    EXPECT_EQ(texts.value(1).text, QStringLiteral("Phone:"));
    EXPECT_EQ(texts.value(1).point.x(), int(3.75 * 600));
    EXPECT_EQ(texts.value(2).text, QStringLiteral("555-0101"));
    // The empty fourth and fifth lines keep their rows: 40 entries of 5 rows.
    EXPECT_EQ(canvas.callsOf(CanvasCall::LineTo).size(), 200) << "a rule under every row";

    RecordingCanvas stopped;
    int asked = 0;
    // The fourth question is answered with true, so the job stops after it has begun and must be
    // aborted, not ended.
    EXPECT_EQ(PrintAddressListing(stopped, addresses, captions, [&] { return ++asked > 3; }), ListingResult::Cancelled);
    EXPECT_EQ(stopped.documentsAborted(), 1);
    EXPECT_EQ(stopped.documentsEnded(), 0);
}
