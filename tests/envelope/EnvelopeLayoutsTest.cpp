// Saved envelope layouts: the file names, the one-record files, and the
// main window's Layouts menu with its windows.
#include "envelope/EnvelopeData.h"
#include "envelope/EnvelopeLayouts.h"
#include "envelope/EnvelopeTypes.h"
#include "envelope/ui/LayerInfoForm.h"
#include "envelope/ui/LayoutListForm.h"
#include "envelope/ui/MainForm.h"
#include "support/MainWindowFixture.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "support/WhenModal.h"

#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QFile>
#include <QListWidget>
#include <gtest/gtest.h>
#include <limits>

using namespace envelopia;
using namespace envelopia::test;

// A layout's file name carries its name, the mode (0 for U.S., 1 for metric) and the slot, with
// tildes between them. The mode and slot decide which envelope the layout is offered for, so the
// name itself may not contain a tilde.
TEST(EnvelopeLayoutNames, fileNamesByModeAndEnvelope)
{
    EXPECT_EQ(layoutFileName(QStringLiteral("Party"), false, 2), QStringLiteral("Party~0~2.lyt"));
    EXPECT_EQ(layoutFileName(QStringLiteral("Party"), true, 2), QStringLiteral("Party~1~2.lyt"));
    EXPECT_EQ(layoutNameOf(QStringLiteral("/data/Old~0~2~x.lyt")), QStringLiteral("Old"));
    EXPECT_EQ(layoutNameOf(QStringLiteral("/data/plain.lyt")), QString());

    struct Case { const char *file; bool metric; int slot; bool fits; };
    // The odd rows fix how loosely names are read. Text after the slot is ignored, as in
    // "Old~0~2~x.lyt", and the character between mode and slot need not be a tilde, as in
    // "A~0-4.lyt". A name without any tilde fits nothing, and neither does one that ends before
    // the slot.
    const Case cases[] = {
        {"Party~0~2.lyt", false, 2, true},  {"Party~0~2.lyt", true, 2, false}, {"Party~1~2.lyt", true, 2, true},
        {"Party~0~1.lyt", false, 3, false}, {"Old~0~2~x.lyt", false, 2, true}, {"0x1.lyt", false, 1, false},
        {"A~x~2.lyt", false, 2, false},     {"A~0~", false, 0, false},         {"A~0-4.lyt", false, 4, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(layoutFits(QString::fromLatin1(c.file), c.metric, c.slot), c.fits) << c.file;

    // The brackets, backslash, caret, underscore and backtick are accepted; in ASCII they lie
    // between Z and a.
    for (const char *good : {"Party", "My Layout-2", "a_b[c]^`\\"})
        EXPECT_TRUE(isLayoutName(QString::fromLatin1(good))) << good;
    // Slashes and dots would let a name leave the data folder or change the extension. These
    // strings are read as UTF-8 because the accented letter takes two bytes.
    for (const char *bad : {"", "../x", "a.b", "a~b", "a/b", "caf\xc3\xa9", "tab\t"})
        EXPECT_FALSE(isLayoutName(QString::fromUtf8(bad))) << bad;
}

TEST(EnvelopeLayoutNames, theListIsSortedByName)
{
    TempFolder dir;
    // The files are created out of order, and each holds a single byte: listing goes by the file
    // name and does not look at the content. "Other" belongs to slot 2 and must stay out of slot
    // 1's list.
    for (const char *name : {"zebra~0~1.lyt", "Apple~0~1.lyt", "mango~0~1.lyt", "Mango~0~1.lyt", "Other~0~2.lyt"})
        dir.write(QString::fromLatin1(name), "x");
    EXPECT_EQ(layoutFilesFor(dir.path(), QStringLiteral(".lyt"), false, 1),
              (QStringList{"Apple~0~1.lyt", "Mango~0~1.lyt", "mango~0~1.lyt", "zebra~0~1.lyt"}));
}

namespace {

class EnvelopeLayouts : public MainWindowFixture {
protected:
    // Written in the constructor so that the feed setting is in place before a test opens the main
    // window.
    EnvelopeLayouts() { writeConfig("[ENVELOPE FEED]\nEnvelopeFeed=6\n"); }
    QString layoutPath(const char *name) const { return folders.dataFile(QString::fromLatin1(name)); }
    // Saves the current design as `name`, the explanation answered by `act`.
    void save(TMainForm &form, const QString &name)
    {
        // The answer must be queued before the click, because the form asks for the name during
        // the call.
        dialogs.textAnswers << name;
        form.SaveCurrentLayoutClick();
    }
};

} // namespace

TEST_F(EnvelopeLayouts, aLayoutFileHoldsOneRecordAndOnlyAWholeFiniteOneIsLoaded)
{
    EnvelopeData envelopes(folders.dataFolder, dialogs);
    envelopes.ApplyMode(false);
    // A layout is loaded into the selected envelope, so a slot has to be chosen first; slot 2
    // matches the file name used below.
    envelopes.SelectSlot(2, context.config);
    TEnvLayoutObj layout(dialogs);
    layout.fileName = layoutPath("Party~0~2.lyt");
    TEnvelopeSettings design = envelopes.current();
    design.AddressLeft = 4.5f;
    design.EnvLength = 8.0f;
    ASSERT_TRUE(layout.save(design));
    // One record is 837 bytes, a quarter of the 3348-byte group in the data file.
    EXPECT_EQ(QFileInfo(layout.fileName).size(), 837);
    ASSERT_TRUE(layout.load(envelopes));
    EXPECT_EQ(envelopes.current(), design);
    EXPECT_EQ(envelopes.slot(2), design) << "the current envelope's stored record too";

    // A longer file gives its first record, as a label layout does.
    TEnvelopeSettings second = design;
    // The second record differs only in its address position, which is enough to show which one
    // was read. The data file works the other way round: there the last group wins.
    second.AddressLeft = 1.0f;
    dir.write(QStringLiteral("Envelopia/Long~0~2.lyt"), design.toBytes() + second.toBytes());
    layout.fileName = layoutPath("Long~0~2.lyt");
    ASSERT_TRUE(layout.load(envelopes));
    EXPECT_EQ(envelopes.current(), design);

    const TEnvelopeSettings before = envelopes.slot(2);
    struct Case { QByteArray bytes; const char *what; };
    // Makes the bytes of a good record with one thing spoiled. The length stays right, so such a
    // file can only be refused for its values.
    const auto with = [&design](auto change) {
        TEnvelopeSettings r = design;
        change(r);
        return r.toBytes();
    };
    // The values 1e30 and 3e38 are finite floats, since the largest is about 3.4e38. A test for
    // NaN and infinity would accept them, so the loader also needs limits on size and position.
    const Case bad[] = {
        {design.toBytes().left(836), "one byte short"},
        {QByteArray(), "empty"},
        {with([](TEnvelopeSettings &r) { r.AddressTop = std::numeric_limits<float>::quiet_NaN(); }),
         "a position that is no number"},
        {with([](TEnvelopeSettings &r) { r.EnvLength = 0; r.EnvHeight = -3; }), "an envelope of 0 x -3 inches"},
        {with([](TEnvelopeSettings &r) { r.EnvLength = 1e30f; }), "an envelope 1e30 inches long"},
        {with([](TEnvelopeSettings &r) { r.EnvHeight = 3e38f; }), "an envelope 3e38 inches high"},
        {with([](TEnvelopeSettings &r) { r.NoteLeft = 3e38f; }), "a note far off the envelope"},
        {with([](TEnvelopeSettings &r) { r.ReturnTop = -2; }), "a return address above the envelope"},
        {with([](TEnvelopeSettings &r) { r.LogoWidth = -1; }), "a logo of negative width"},
    };
    for (const Case &c : bad) {
        dir.write(QStringLiteral("Envelopia/Bad~0~2.lyt"), c.bytes);
        layout.fileName = layoutPath("Bad~0~2.lyt");
        EXPECT_FALSE(layout.load(envelopes)) << c.what;
        EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Error/Error reading envelope layout File")) << c.what;
        // A refused file must leave the stored slot as it was, so the whole record has to be
        // checked before any of it is copied.
        EXPECT_EQ(envelopes.slot(2), before) << c.what;
    }
    // A missing file is reported as one that cannot be opened, with its path, and not as a file
    // with bad content.
    layout.fileName = layoutPath("Gone~0~2.lyt");
    EXPECT_FALSE(layout.load(envelopes));
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Can't open/Can't open ") + layout.fileName);
    layout.fileName = dir.path(QStringLiteral("no-such-folder/X~0~2.lyt"));
    EXPECT_FALSE(layout.save(design));
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Can't make file/can't make ") + layout.fileName
                                             + QStringLiteral(": No such file or directory"));
}

TEST_F(EnvelopeLayouts, savingExplainsOnceAsksTheNameAndAsksBeforeOverwriting)
{
    auto form = open();
    bool explained = false;
    // Only the first save gets a handler for the explanation. Ticking its box switches it off for
    // this run, and the later saves rely on that, as nobody would answer the window.
    whenModal<TLayerInfoForm>([&](TLayerInfoForm *info) {
        explained = true;
        keepScreenshot(info->grab().toImage(), "layer-info.png");
        EXPECT_FALSE(info->dontShowAgain()->isChecked());
        info->dontShowAgain()->setChecked(true);
        info->accept();
    });
    save(*form, QStringLiteral("Party"));
    EXPECT_TRUE(explained);
    EXPECT_FALSE(context.explainLayouts) << "not again this run";
    EXPECT_EQ(dialogs.textsAsked.last(), QStringLiteral("Enter a Name for the Current Layout"));
    EXPECT_EQ(dialogs.textsOffered.last(), QString()) << "nothing saved or loaded yet";
    EXPECT_EQ(dialogs.textsAccepted.last(), QString::fromLatin1(kLayoutNameCharacters));
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Layout saved/Envelope Layout \"Party\" Saved."));
    const QByteArray first = dir.read(QStringLiteral("Envelopia/Party~0~1.lyt"));
    EXPECT_EQ(first.size(), 837);

    // The same name again: the question, and Cancel keeps the old file.
    form->envelopes().current().AddressLeft += 1.0f;
    dialogs.answerWith({DialogAnswer::Cancel});
    save(*form, QStringLiteral("Party"));
    EXPECT_EQ(dialogs.textsOffered.last(), QStringLiteral("Party")) << "the name last saved is offered";
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("File exists"));
    EXPECT_EQ(dialogs.requests.last().text, QStringLiteral("Do you want to overwrite \"Party?"));
    EXPECT_EQ(dir.read(QStringLiteral("Envelopia/Party~0~1.lyt")), first);
    dialogs.answerWith({DialogAnswer::Yes});
    save(*form, QStringLiteral("Party"));
    EXPECT_NE(dir.read(QStringLiteral("Envelopia/Party~0~1.lyt")), first);

    // Cancel, an empty name or one with other characters saves nothing.
    const int requests = int(dialogs.requests.size());
    // No name is queued for this click, which stands for cancelling the question. The unchanged
    // count of requests afterwards shows that all three attempts end without a message.
    form->SaveCurrentLayoutClick();
    save(*form, QString());
    save(*form, QStringLiteral("../../escape"));
    EXPECT_EQ(dialogs.requests.size(), requests);
    EXPECT_FALSE(QFile::exists(folders.dataFile(QStringLiteral("../../escape~0~1.lyt"))));
}

TEST_F(EnvelopeLayouts, loadingListsTheEnvelopesLayoutsAndAlwaysRewritesTheDataFile)
{
    auto form = open();
    // The explanation is switched off because the saves in this test have no handler waiting for
    // its window.
    context.explainLayouts = false;
    const QString dataFile = form->envelopes().dataFilePath();

    // No layout yet: the message, and the data file is written all the same.
    QFile::remove(dataFile);
    form->LoadLayoutClick();
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("No layouts for this envelope"));
    EXPECT_TRUE(dialogs.requests.last().text.startsWith(QStringLiteral("There are no Layouts available for the ")));
    EXPECT_TRUE(QFile::exists(dataFile));

    const TEnvelopeSettings party = form->envelopes().slot(1);
    save(*form, QStringLiteral("Party"));
    // Two files that must not be listed: one for the same slot in metric mode, one for slot 3 in
    // U.S. mode.
    dir.write(QStringLiteral("Envelopia/Metric~1~1.lyt"), party.toBytes());
    dir.write(QStringLiteral("Envelopia/Other~0~3.lyt"), party.toBytes());
    // The design changes, then the layout brings it back, size included.
    form->envelopes().slot(1).EnvLength = 8.0f;
    form->envelopes().slot(1).AddressLeft = 1.0f;
    // The current record is a copy of the slot, so both are changed; otherwise one could still
    // hold the old design and hide a load that restores only the other.
    form->envelopes().current() = form->envelopes().slot(1);

    QFile::remove(dataFile);
    whenModal<TLayoutListForm>([&](TLayoutListForm *list) {
        keepScreenshot(list->grab().toImage(), "layout-list.png");
        ASSERT_EQ(list->names()->count(), 1) << "only this envelope's layouts in this mode";
        EXPECT_EQ(list->names()->item(0)->text(), QStringLiteral("Party"));
        list->reject();
    });
    form->LoadLayoutClick();
    EXPECT_TRUE(QFile::exists(dataFile)) << "cancelling the list still rewrites the data file";

    whenModal<TLayoutListForm>([&](TLayoutListForm *list) {
        // With no row selected, LoadClick gives a message and leaves the window open. Only the
        // second click, with a row chosen, loads the layout.
        list->LoadClick();
        EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Select layout/Select a Layout first"));
        list->names()->setCurrentRow(0);
        list->LoadClick();
    });
    form->LoadLayoutClick();
    EXPECT_EQ(form->envelopes().slot(1), party);
    EnvelopeData reread(folders.dataFolder, dialogs);
    reread.ApplyMode(false);
    EXPECT_EQ(reread.slot(1), party) << "written to the data file";

    // Deleting the last entry leaves an empty list; the next load says so.
    whenModal<TLayoutListForm>([&](TLayoutListForm *list) {
        list->names()->setCurrentRow(0);
        dialogs.answerWith({DialogAnswer::Yes});
        list->DeleteClick();
        EXPECT_EQ(list->names()->count(), 0);
        EXPECT_EQ(dialogs.requests.last().text, QStringLiteral("Delete Party?"));
        list->reject();
    });
    form->LoadLayoutClick();
    EXPECT_FALSE(QFile::exists(layoutPath("Party~0~1.lyt")));
    // No handler is registered this time: with the last layout deleted, the message must come in
    // place of the list window.
    form->LoadLayoutClick();
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("No layouts for this envelope"));
}

TEST_F(EnvelopeLayouts, aLayoutThatCannotBeDeletedStaysInTheListAndTheUserHearsWhy)
{
    // A read-only file system of its own: needs the right to mount (root here).
    const QString folder = dir.path(QStringLiteral("readonly"));
    QDir().mkpath(folder);
    // Root may delete files whatever their permissions, so only a read-only file system makes the
    // deletion fail for certain. Where mounting is not allowed the test is skipped.
    if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=1m", "tmpfs", folder}) != 0)
        GTEST_SKIP() << "cannot mount a file system here";
    EnvelopeData envelopes(folders.dataFolder, dialogs);
    envelopes.ApplyMode(false);
    envelopes.SelectSlot(1, context.config);
    TEnvLayoutObj layout(dialogs);
    layout.fileName = folder + QStringLiteral("/Party~0~1.lyt");
    // The results are kept and asserted only after the unmount. A failing ASSERT returns at once
    // and would leave the file system mounted inside the temporary folder.
    const bool saved = layout.save(envelopes.current());
    const int remounted = QProcess::execute(QStringLiteral("mount"), {"-o", "remount,ro", folder});
    {
        // The list is built directly and not shown as a modal window. Its block ends before the
        // unmount, so it is gone by then.
        TLayoutListForm list(folder + u'/', false, QStringLiteral("Business"), layout, envelopes, dialogs, help);
        list.names()->setCurrentRow(0);
        dialogs.answerWith({DialogAnswer::Yes});
        list.DeleteClick();
        EXPECT_EQ(list.names()->count(), 1) << "still listed";
    }
    // Looked up before the unmount, since the file disappears together with its file system.
    const bool stillThere = QFileInfo::exists(layout.fileName);
    QProcess::execute(QStringLiteral("umount"), {folder});
    ASSERT_TRUE(saved);
    ASSERT_EQ(remounted, 0);
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Not deleted"));
    EXPECT_TRUE(dialogs.requests.last().text.startsWith(QStringLiteral("The layout could not be deleted: ")));
}
