// Envelopia: start-up in the order the program depends on. The data folder
// is ready before any window reads from it; the shared message dialog exists
// before the main window asks anything.
#include "platform/SingleInstance.h"
#include "cli/ExchangeCommands.h"
#include "cli/Inspect.h"
#include "cli/PrintEnvelopeCommand.h"
#include "cli/PrintLabelsCommand.h"
#include "cli/SyncCommand.h"
#include "platform/SecretStore.h"
#include "core/AppContext.h"
#include "core/AppFolders.h"
#include "core/ToolkitOptions.h"
#include "core/ui/DataFolderStartup.h"
#include "core/ui/SplashWindow.h"
#include "envelope/ui/ApplicationIcon.h"
#include "envelope/ui/MainForm.h"
#include "exchange/ui/AddressExchange.h"
#include "exchange/ui/AddressListPrinting.h"
#include "labels/ui/LabelWindows.h"
#include "platform/Dialogs.h"
#include "platform/DocumentsFolder.h"
#include "platform/ui/AfterFirstPaint.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/HintSwitch.h"
#include "platform/ui/TaskDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <termios.h>
#include <unistd.h>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QTimer>

using namespace envelopia;

namespace {

// The commands, in lines of at most 80 characters (a terminal's width).
const char kHelp[] =
    "usage: envelopia [FILE.ADD | FILE.RTF | FILE.TXT]\n"
    "           start, opening an address book or a letter\n"
    "       envelopia --print-envelope [--slot N] [--copies N]\n"
    "                 [--pdf FILE | --printer NAME] [BARCODE] ADDRESS-LINE...\n"
    "           print envelopes without a window (slots 1 to 4)\n"
    "       envelopia --print-labels [--type N] [--sheet \"BRAND CODE\"]\n"
    "                 [--book FILE.ADD] [--start N] [--clip]\n"
    "                 [--pdf FILE | --printer NAME] [BARCODE]\n"
    "           print a book on label sheets without a window (types 1 to 8)\n"
    "       envelopia --list-sheets [TEXT]\n"
    "           the label sheets of the catalogue (matching TEXT)\n"
    "       envelopia --import FILE --book OUT.ADD [--append] [--skip-header]\n"
    "                 [--separator , | tab | ; | space | --columns 10,25,40]\n"
    "                 [--encoding utf-8 | utf-16 | windows-1252]\n"
    "                 [--map \"1 2;3;4 5 6;;\"] [--misc \"6;7;8;;\"]\n"
    "           addresses of a text or vCard (.vcf) file into an address book;\n"
    "           a known contacts export is mapped by its header\n"
    "       envelopia --export BOOK.ADD --to FILE (--csv | --tab | --vcard) [--utf8]\n"
    "           an address book as a text or vCard file\n"
    "       envelopia --sync BOOK.ADD [--server URL --user NAME] [--accept-key FP]\n"
    "           bring the copy of a contacts server's address book up to date\n"
    "       envelopia --inspect FILE\n"
    "           show a data file of the program as JSON\n"
    "       envelopia --help | --version\n"
    "           this list; the program's version\n"
    "\n"
    "BARCODE, the bar code under the address, for this run:\n"
    "       --barcode postnet | imb         POSTNET or the Intelligent Mail barcode\n"
    "       --imb-barcode-id NN             the Intelligent Mail barcode's fields;\n"
    "       --imb-service-type NNN          a serial given here is used for this\n"
    "       --imb-mailer-id N...            run only\n"
    "       --imb-serial N...\n"
    "\n"
    "The toolkit's own options (-style, -platform, -reverse ...) are taken too.\n";

// Commands that run without a window: "--inspect FILE".
int runInspect(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: envelopia --inspect FILE\n");
        return 2;
    }
    const InspectResult result = inspectFile(args[2]);
    if (!result.document) {
        std::fprintf(stderr, "envelopia: %s\n", qPrintable(result.error));
        return 1;
    }
    std::fputs(result.document->toJson(QJsonDocument::Indented).constData(), stdout);
    return 0;
}

AppFolders programFolders()
{
    const DocumentsFolderQuery documents = queryDocumentsFolder();
    return AppFolders::compute(QCoreApplication::applicationDirPath(), documents.path,
                               QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

// A printing command: its arguments after the command's own name, a usage
// error with exit code 2, else the command's own exit code. Printing needs
// fonts but no screen: the off-screen platform gives both.
template <class Request, class Parse, class Run>
int runPrintingCommand(int argc, char *argv[], Parse parse, QString (*usage)(), Run run)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const auto parsed = parse(QCoreApplication::arguments().mid(2));
    if (const QString *error = std::get_if<QString>(&parsed)) {
        err << "envelopia: " << *error << Qt::endl << usage() << Qt::endl;
        return 2;
    }
    return run(std::get<Request>(parsed), programFolders(), err);
}

// The address exchange commands: no window and no fonts.
template <class Request, class Parse, class Run>
int runExchangeCommand(int argc, char *argv[], Parse parse, QString (*usage)(), Run run)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const auto parsed = parse(QCoreApplication::arguments().mid(2));
    if (const QString *error = std::get_if<QString>(&parsed)) {
        err << "envelopia: " << *error << Qt::endl << usage() << Qt::endl;
        return 2;
    }
    return run(std::get<Request>(parsed), programFolders(), out, err);
}

// The server password for --sync: the first line of standard input when that
// is no terminal (a cron job, a password manager's pipe), else asked for on
// the terminal without echo.
QString readPassword()
{
    QTextStream in(stdin);
    if (!isatty(STDIN_FILENO))
        return in.readLine();
    std::fputs("Password: ", stderr);
    termios before{};
    const bool quiet = tcgetattr(STDIN_FILENO, &before) == 0;
    if (quiet) {
        termios hidden = before;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &hidden);
    }
    const QString password = in.readLine();
    if (quiet)
        tcsetattr(STDIN_FILENO, TCSANOW, &before);
    std::fputs("\n", stderr);
    return password;
}

// A name the toolkit cannot turn into text and back would be written
// under another name: such an argument is refused, never changed.
bool argumentsAreText(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        if (QFile::encodeName(QFile::decodeName(bytes)) != bytes) {
            std::fprintf(stderr,
                         "envelopia: the argument \"%s\" is not valid text in the system's encoding (UTF-8); "
                         "rename the file or give another name\n",
                         QFile::decodeName(bytes).toUtf8().constData());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!argumentsAreText(argc, argv))
        return 2;
    // Every folder the program uses is under the home folder: without one it
    // would make its data folder at the root of the file system.
    if (const QString problem = ensureHomeFolder(); !problem.isEmpty()) {
        std::fprintf(stderr, "envelopia: %s\n", qPrintable(problem));
        return 1;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--inspect") == 0)
        return runInspect(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--print-envelope") == 0)
        return runPrintingCommand<EnvelopeCommandLine>(argc, argv, parsePrintEnvelopeArguments, printEnvelopeUsage,
                                                       runPrintEnvelope);
    if (argc >= 2 && std::strcmp(argv[1], "--print-labels") == 0) {
        return runPrintingCommand<LabelsCommandLine>(
            argc, argv, parsePrintLabelsArguments, printLabelsUsage,
            [](const LabelsCommandLine &request, const AppFolders &folders, QTextStream &err) {
                return runPrintLabels(request, folders, err, isatty(STDERR_FILENO));
            });
    }
    if (argc >= 2 && std::strcmp(argv[1], "--list-sheets") == 0) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return runListSheets(QCoreApplication::arguments().mid(2), programFolders(), out, err);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--import") == 0)
        return runExchangeCommand<ImportCommandLine>(argc, argv, parseImportArguments, importUsage, runImport);
    if (argc >= 2 && std::strcmp(argv[1], "--export") == 0)
        return runExchangeCommand<ExportCommandLine>(argc, argv, parseExportArguments, exportUsage, runExport);
    if (argc >= 2 && std::strcmp(argv[1], "--sync") == 0) {
        return runExchangeCommand<SyncCommandLine>(
            argc, argv, parseSyncArguments, syncUsage,
            [](const SyncCommandLine &request, const AppFolders &folders, QTextStream &out, QTextStream &err) {
                KeychainSecretStore secrets;
                return runSync(request, folders, secrets, readPassword, out, err);
            });
    }
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("envelopia %s\n", ENVELOPIA_VERSION);
        return 0;
    }
    // The toolkit's own options (-style, -platform, -reverse ...) are the
    // toolkit's; any other option is unknown, and a command line that asks
    // for work never opens a window.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    const ProgramArguments given = separateToolkitOptions(arguments);
    if (!given.missingValue.isEmpty()) {
        std::fprintf(stderr, "envelopia: the option %s needs a value\n", qPrintable(given.missingValue));
        return 2;
    }
    for (const QString &argument : given.own) {
        if (argument.startsWith(u'-')) {
            std::fprintf(stderr, "envelopia: unknown option %s (envelopia --help lists the commands)\n",
                         qPrintable(argument));
            return 2;
        }
    }

    GuardedApplication app(argc, argv);
    // The program's touches over the style the desktop (or -style) chose.
    QApplication::setStyle(new HintDelayStyle(QApplication::style()->name()));
    QApplication::setApplicationName(QStringLiteral("Envelopia"));
    QApplication::setApplicationVersion(QStringLiteral(ENVELOPIA_VERSION));
    // Every window shows the program's icon; the desktop matches the windows
    // to the menu entry by its file name.
    QGuiApplication::setDesktopFileName(QStringLiteral("envelopia"));
    // The drawn icon at once; the theme's, which takes a look through the
    // theme's folders, once the main window has painted.
    QApplication::setWindowIcon(drawnApplicationIcon());

    const DocumentsFolderQuery documents = queryDocumentsFolder();
    if (!documents.ok) {
        QMessageBox::information(nullptr, QStringLiteral("Envelopia"),
                                 QStringLiteral("error getting this path: \n") + documents.path);
    }
    const AppFolders folders = AppFolders::compute(QApplication::applicationDirPath(), documents.path,
                                                   QFileInfo(QApplication::applicationFilePath()).fileName());
    // A second start hands its file to the program already running.
    SingleInstance instance(folders.dataFolder);
    const QString argument = given.own.value(0);
    const QString handed = argument.isEmpty() ? QString() : QFileInfo(argument).absoluteFilePath();
    const HandOver handOver = instance.handOver(handed);
    if (handOver) {
        if (isatty(STDERR_FILENO)) {
            std::fprintf(stderr, "envelopia: Envelopia is already running; %s\n",
                         handed.isEmpty() ? "its window is brought to the front"
                                          : qPrintable(QStringLiteral("%1 was handed to it").arg(handed)));
        }
        return 0;
    }
    if (handOver.outcome == HandOver::NoAnswer) {
        // A second program on the same data folder would write over the
        // first one's files.
        const QString message = QStringLiteral("Envelopia is already running for this data folder but does not "
                                               "answer. Close it (or end it) and start Envelopia again.");
        std::fprintf(stderr, "envelopia: %s\n", qPrintable(message));
        if (!isatty(STDERR_FILENO))
            QMessageBox::warning(nullptr, QStringLiteral("Envelopia"), message);
        return 1;
    }
    // Listening before anything else: a start that cannot tell whether
    // another runs on this data folder would write over its files.
    // Hand-overs that come before the main window is made wait for it.
    TMainForm *shownForm = nullptr;
    QStringList handedEarly;
    const auto bringForward = [&shownForm](const QString &file) {
        if (!file.isEmpty())
            shownForm->handleDroppedFiles({file});
        shownForm->showNormal();
        shownForm->raise();
        shownForm->activateWindow();
    };
    if (!instance.listen([&](const QString &file) {
            if (shownForm)
                bringForward(file);
            else
                handedEarly << file;
        })) {
        const QString message = QStringLiteral("Envelopia cannot check whether it already runs for this data folder: %1")
                                    .arg(instance.problem());
        std::fprintf(stderr, "envelopia: %s\n", qPrintable(message));
        if (!isatty(STDERR_FILENO))
            QMessageBox::warning(nullptr, QStringLiteral("Envelopia"), message);
        return 1;
    }
    if (const auto failure = prepareDataFolder(folders)) {
        QMessageBox::critical(nullptr, QStringLiteral("Envelopia"), *failure);
        return 1;
    }

    HelpViewer help(folders.programFolder);
    TaskDialogs dialogs(&help);
    app.setReport([&dialogs](const QString &message) {
        dialogs.show({QStringLiteral("Cannot go on"), message, DialogIcon::Warning, DialogButtons::Ok});
    });

    QPointer<SplashWindow> splash = new SplashWindow;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    dialogs.setBeforeShowing([&splash] {
        if (splash)
            splash->close();
    });
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    AppContext context(folders, dialogs, help);
    context.secrets = std::make_shared<SessionSecretStore>(std::make_unique<KeychainSecretStore>());
    context.commandLineArgument = given.own.value(0);
    TMainForm mainForm(context);
    dialogs.setOwner(&mainForm);
    // The address book window's list printing lives with the address
    // exchange; the book window owns it.
    new AddressListPrinting(
        *mainForm.addressBook(), context, mainForm.printCanvas(),
        [&mainForm](const QList<QStringList> &addresses) { mainForm.printAddressList(addresses, true); },
        [&mainForm](const QList<QStringList> &addresses) { mainForm.previewAddressList(addresses, true); });
    new AddressExchange(*mainForm.addressBook(), context);
    // The label sheets' windows (fonts included) live with the labels.
    new LabelWindows(mainForm, context);
    QObject::connect(&mainForm, &TMainForm::firstShown, [&splash, &mainForm] {
        if (splash)
            splash->close();
        AfterFirstPaint::schedule(&mainForm, [] { QApplication::setWindowIcon(applicationIcon()); });
        // The start-up benchmark (scripts/bench-startup.sh) times a start to
        // the shown main window and no further.
        if (qEnvironmentVariableIsSet("ENVELOPIA_QUIT_WHEN_SHOWN"))
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
    shownForm = &mainForm;
    mainForm.show();
    for (const QString &file : std::as_const(handedEarly))
        bringForward(file);
    return app.exec();
}
