/*
 * Starts the letter window for the program that loaded this library and keeps at most one open.
 * The exported entry builds its long-lived helpers on the first call, then passes the record and a
 * window factory to the runner. The runner brings an open window forward, or makes one and fills
 * it as the record's mode asks. A guarded pointer shared by these functions remembers the window
 * between calls.
 */
#include "letterwriter/ui/LetterWriterEntry.h"

#include "platform/SecretStore.h"
#include "letterwriter/ui/MemoForm.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "platform/DocumentsFolder.h"
#include "platform/QtPrintCanvas.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/PlacedWindow.h"
#include "platform/ui/TaskDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QPrinterInfo>
#include <QScreen>
#include <dlfcn.h>

namespace envelopia {

namespace {

// The pointer empties itself when the form is destroyed, however that happens, so the next start
// makes a new window instead of touching a dead one.
QPointer<MemoForm> &window()
{
    static QPointer<MemoForm> form;
    return form;
}

} // namespace

MemoForm *letterWindow()
{
    return window().data();
}

MemoForm *runLetterWriter(const TInterFaceRec *record, const std::function<MemoForm *()> &create, Dialogs &dialogs)
{
    // This comes before the record is looked at, so with a window open a null record is accepted
    // and a new one's text, addresses and mode are ignored.
    if (MemoForm *open = window().data()) {
        bringToFront(*open);
        return open;
    }
    if (!record)
        return nullptr;
    // The record is the caller's: everything needed is copied before return.
    const TInterFaceRec copy = *record;
    const QString text = recordText(copy.text);
    {
        // The inner block ends the busy cursor's life before the failure message below is shown.
        BusyCursor busy;
        try {
            MemoForm *form = create();
            window() = form;
            form->setAddresses(LetterAddresses::fromRecord(copy));
            if (copy.mode == LETTER_NEW) {
                form->composeNewLetter();
                form->show();
            } else if (copy.mode == LETTER_OPEN_FILE) {
                // Shown before the file is read, so the window is already up while a long letter
                // opens. The result of opening is not used: the window is returned even when it is
                // false.
                form->show();
                form->openDocument(text);
            } else {
                form->show();
            }
            return form;
        } catch (const std::exception &) {
            // Null here when the factory itself threw; set when a later step did.
            if (MemoForm *form = window().data())
                form->deleteLater();
            // Deletion waits for the event loop, so the pointer is cleared by hand; otherwise a
            // call before then would bring the failed window forward.
            window() = nullptr;
        }
    }
    dialogs.show({QString(), QString::fromLatin1(kCreateFailed), DialogIcon::Warning, DialogButtons::Ok, DialogStyle::Plain});
    return nullptr;
}

QString letterSettingsFolder(Dialogs &dialogs)
{
    const DocumentsFolderQuery query = queryDocumentsFolder();
    if (!query.ok)
        dialogs.show({QString(), QStringLiteral("error getting this path: \n") + query.path, DialogIcon::Warning,
                      DialogButtons::Ok, DialogStyle::Plain});
    QString folder = query.path;
    // "/home/user/Documents" becomes "/home/user/Documents/Envelopia/"; a path already ending in a
    // slash gets no second one.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    folder += QStringLiteral("Envelopia/");
    // The letter's own files are looked for here first; a missing folder
    // leaves the working folder as it was.
    QDir::setCurrent(folder);
    return folder;
}

} // namespace envelopia

namespace {

// The folder this library was loaded from: its help pages lie there.
QString libraryFolder()
{
    Dl_info info{};
    // Looking up an address inside this library yields the library's own path, not that of the
    // program that loaded it.
    if (dladdr(reinterpret_cast<void *>(&RunPenwright), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QLatin1Char('/');
    return QString();
}

} // namespace

extern "C" void RunPenwright(const TInterFaceRec *record)
{
    using namespace envelopia;
    // Made at the first call and kept until the library is unloaded: a
    // static's destructor runs then, so nothing made here (the window, the
    // dialogs' watch on the application's focus) outlives the code it runs.
    struct LibraryObjects {
        std::unique_ptr<HelpService> help = std::make_unique<HelpViewer>(libraryFolder());
        // Holds a plain pointer to the help service, so it is declared after it: members are
        // destroyed in reverse order.
        std::unique_ptr<TaskDialogs> dialogs = std::make_unique<TaskDialogs>(help.get());
        std::unique_ptr<SecretStore> secrets =
            std::make_unique<SessionSecretStore>(std::make_unique<KeychainSecretStore>());
        ~LibraryObjects()
        {
            if (qApp)
                delete window().data();
        }
    };
    static LibraryObjects objects;
    HelpService *help = objects.help.get();
    TaskDialogs *dialogs = objects.dialogs.get();
    SecretStore *secrets = objects.secrets.get();
    runLetterWriter(record, [help, dialogs, secrets] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        MemoContext context{*dialogs, *help, letterSettingsFolder(*dialogs),
                            [](const QString &printer) -> std::unique_ptr<PrintCanvas> {
                                return std::make_unique<PrinterPrintCanvas>(printer);
                            },
                            screen ? qRound(screen->logicalDotsPerInch()) : 96,
                            [] { return QPrinterInfo::availablePrinterNames(); }};
        context.secrets = secrets;
        auto *form = new MemoForm(std::move(context));
        dialogs->setOwner(form);
        return form;
    }, *dialogs);
}
