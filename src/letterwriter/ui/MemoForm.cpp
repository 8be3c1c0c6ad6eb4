/*
 * Runs the letter window: it edits one document and opens, saves, prints, faxes, previews and
 * e-mails it. The document's modified flag and m_fileName steer saving, with askToSave() as the
 * gate before the letter is replaced or closed. m_page travels with the letter, from loading
 * through the editor's line width and the ruler to printing and saving. Printing to paper or fax
 * goes through print(), which takes its printer from m_printerName, while the preview draws the
 * same pages on images. The e-mail window refers to this form's document and so must not outlive
 * it.
 */
#include "letterwriter/ui/MemoForm.h"

#include "common/FileError.h"
#include "letterwriter/LetterComposition.h"
#include "letterwriter/LetterFiles.h"
#include "letterwriter/LetterParts.h"
#include "letterwriter/LetterPrinting.h"
#include "letterwriter/LayoutPause.h"
#include "letterwriter/UndoNames.h"
#include "letterwriter/ui/MemoEditor.h"
#include "letterwriter/ui/MemoRuler.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/ReportErrors.h"
#include "platform/ui/PlacedWindow.h"
#include "platform/ImagePrintCanvas.h"
#include "platform/PrintCanvas.h"
#include "letterwriter/ui/EmailForm.h"
#include "letterwriter/ui/FaxPrinterForm.h"
#include "letterwriter/ui/PrintPreviewForm.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>

namespace envelopia {

// Closing destroys the form, so it has to be created with new. The menus, tool bar and status bar
// are built before the settings are applied, because applySettings() ticks actions that must exist
// by then.
MemoForm::MemoForm(MemoContext context, QWidget *parent) : QMainWindow(parent), m_context(std::move(context))
{
    setAttribute(Qt::WA_DeleteOnClose);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The window is at most 725 wide: a screen with 640 available gives 640, and no screen at all
    // gives 725.
    resize(std::min(725, screen ? screen->availableGeometry().width() : 725), 560);
    setWindowTitle(QString::fromLatin1(kMemoCaption));

    auto *centre = new QWidget(this);
    auto *layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_editor = new MemoEditor(centre);
    m_ruler = new MemoRuler(*m_editor, centre);
    layout->addWidget(m_ruler);
    layout->addWidget(m_editor, 1);
    setCentralWidget(centre);
    m_undoNames = std::make_unique<UndoNames>(*m_editor->document());

    buildMenus();
    buildToolBar();
    buildStatusBar();
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &MemoForm::updateStatus);
    connect(m_editor, &QTextEdit::currentCharFormatChanged, this, &MemoForm::syncToolBar);
    connect(m_undoNames.get(), &UndoNames::changed, this, &MemoForm::updateUndo);

    m_editor->clear();
    m_editor->document()->setModified(false);
    m_settings = MemoSettings::load(settingsPath());
    applySettings();
    applyPage();
    useStartupFont();
    // Cleared again after the settings, page and font are in place, so that an untouched new
    // window does not ask to be saved.
    m_editor->document()->setModified(false);
    updateStatus();
    updateUndo();
}

// This body runs before Qt deletes the form's child widgets, so the document that the e-mail
// window refers to still exists while that window is taken down. The e-mail window has no parent
// that would delete it.
MemoForm::~MemoForm()
{
    // The e-mail window shows this letter: it goes with it.
    delete m_email.data();
}

void MemoForm::applySettings()
{
    m_pageNumbering->setChecked(m_settings.pageNumbering);
    m_wrap->setChecked(m_settings.wrapToWindow);
    m_editor->setWrapToWindow(m_settings.wrapToWindow);
    m_usa->setChecked(!m_settings.metric);
    m_metricMode->setChecked(m_settings.metric);
    m_ruler->setMetric(m_settings.metric);
}

// Must follow each change of m_page, so that the editor's line width and the ruler agree. With
// 1440 twips and 96 units to the inch, a text width of 9000 twips becomes 600 units. sane() is
// applied for this use, and m_page itself is left as it is.
void MemoForm::applyPage()
{
    const double width = twipsToUnits(m_page.sane().textWidth());
    m_editor->setPageTextWidth(width);
    m_ruler->setTextWidth(width);
}

void MemoForm::useStartupFont()
{
    m_editor->setCurrentCharFormat(startupFormat(m_settings.font));
}

void MemoForm::tell(const QString &text)
{
    m_context.dialogs.show({QString(), text, DialogIcon::Warning, DialogButtons::Ok, DialogStyle::Plain});
}

// The caption must match in full, any ampersand included. Actions that open a submenu are passed
// over, and null means that no action has this caption.
QAction *MemoForm::action(const QString &caption) const
{
    for (QAction *a : findChildren<QAction *>()) {
        if (a->text() == caption && !a->menu())
            return a;
    }
    return nullptr;
}

void MemoForm::composeNewLetter()
{
    // The namespace is spelled out because the method of the same name hides the free function
    // that writes the letter.
    envelopia::composeNewLetter(*m_editor->document(), m_addresses, m_settings.font,
                                longDateText(QDate::currentDate()));
    m_undoNames->clear();
    m_editor->moveCursor(QTextCursor::End);
    m_editor->viewport()->update();
    useStartupFont();
    // The composed text does not count as a change, so closing the letter unedited asks nothing.
    m_editor->document()->setModified(false);
}

// Replaces the letter without asking about unsaved changes, so a caller with a letter at stake
// calls askToSave() first, as openWithDialog() does. False means cancelled, which passes silently,
// or failed, which is reported here. In both cases the page, file name and caption keep their old
// values.
bool MemoForm::openDocument(const QString &path)
{
    // Made absolute at once, since the path is kept for later saves and a relative one would
    // depend on the working folder at that time.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    LoadedLetter loaded;
    {
        // A bar with Cancel when the opening takes over a second; Cancel
        // counts while the file is looked through, before the letter open
        // is replaced.
        QProgressDialog progress(QStringLiteral("Opening %1...").arg(QFileInfo(absolute).fileName()),
                                 QStringLiteral("Cancel"), 0, 1000, this);
        progress.setWindowTitle(QStringLiteral("Penwright"));
        // For a window-modal dialog setValue() also processes events. That is how a click on
        // Cancel gets through during the reading and sets the flag that the callback returns.
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(1000);
        m_cancelOpening = false;
        connect(&progress, &QProgressDialog::canceled, this, &MemoForm::cancelOpening);
        // The window follows the reading once it is done: the status line
        // counts the lines from the top, and following every run the reader
        // inserts made opening grow with the square of the letter's length.
        const QSignalBlocker quiet(m_editor);
        const LayoutPause laterLayout(*m_editor->document());
        loaded = loadLetter(absolute, *m_editor->document(), [&](qint64 done, qint64 total) {
            emit openingProgressed(done, total);
            // A total of zero would divide by zero, so the bar then stays put. The product is
            // formed in 64 bits and narrowed after the division: 5000 of 20000 gives 250 of the
            // bar's 1000 steps.
            if (total > 0)
                progress.setValue(int(1000 * done / total));
            return !m_cancelOpening;
        });
        // The caret goes to the top while the layout still waits: the
        // reading left it at the end, and moving it from there once the
        // layout runs would lay out the whole letter before the first page.
        if (loaded.ok)
            m_editor->moveCursor(QTextCursor::Start);
        progress.reset();
    }
    if (loaded.cancelled)
        return false;
    if (!loaded.ok) {
        tell(loaded.error);
        return false;
    }
    m_page = loaded.page;
    applyPage();
    m_fileName = absolute;
    m_undoNames->clear();
    updateCaptionForFile();
    m_editor->moveCursor(QTextCursor::Start);
    // The editor's signals were blocked during the loading, so the status line and tool bar are
    // brought up to date by hand.
    updateStatus();
    syncToolBar();
    return true;
}

void MemoForm::updateCaptionForFile()
{
    setWindowTitle(QString::fromLatin1(kMemoFileCaption) + m_fileName);
}

// True means that the caller may discard the letter: it is unchanged, was saved, or the user
// answered No.
bool MemoForm::askToSave()
{
    if (!m_editor->document()->isModified())
        return true;
    const QString name = m_fileName.isEmpty() ? QString::fromLatin1(kUnnamedFile) : QFileInfo(m_fileName).fileName();
    // Cancel keeps the letter open as it is: a letter is never lost because
    // the question had no way back.
    const DialogAnswer answer = m_context.dialogs.show({QString(), QStringLiteral("Save ") + name + QStringLiteral(" first?"),
                                                        DialogIcon::Warning, DialogButtons::YesNoCancel,
                                                        DialogStyle::Plain});
    if (answer == DialogAnswer::Yes)
        return save(); // a save that fails or is cancelled stays too
    return answer == DialogAnswer::No;
}

void MemoForm::newDocument()
{
    if (!askToSave())
        return;
    m_editor->clear();
    clearLetterParts(*m_editor->document()); // a new letter has no letterhead of the old one
    // Without a file name the next save() goes through Save As and cannot overwrite the previous
    // letter's file.
    m_fileName.clear();
    m_undoNames->clear();
    useStartupFont();
    m_editor->document()->setModified(false);
    setWindowTitle(QString::fromLatin1(kMemoCaption));
}

void MemoForm::openWithDialog()
{
    if (!askToSave())
        return;
    // The file dialog starts in the folder of the letter now open, or in the settings folder when
    // the letter has no file yet.
    FileChoice choice{QStringLiteral("Open"), QStringLiteral("Letters (*.rtf *.RTF *.txt *.TXT);;All files (*)"),
                      m_fileName.isEmpty() ? m_context.settingsFolder : QFileInfo(m_fileName).absolutePath(), {}, {}, false};
    const QString path = m_context.dialogs.chooseFile(choice);
    if (!path.isEmpty())
        openDocument(path);
}

// The name, the modified flag and the caption change after a successful write. A failed save
// therefore leaves the letter modified under its old name, and askToSave() then returns false, so
// the letter stays open.
bool MemoForm::saveTo(const QString &path)
{
    if (!reportFileErrors(m_context.dialogs, [&] { saveLetter(path, *m_editor->document(), m_page); }))
        return false;
    m_fileName = path;
    m_editor->document()->setModified(false);
    updateCaptionForFile();
    return true;
}

bool MemoForm::save()
{
    if (m_fileName.isEmpty())
        return saveAs();
    return saveTo(m_fileName);
}

bool MemoForm::saveAs()
{
    FileChoice choice{QStringLiteral("Save As"), QStringLiteral("Rich Text (*.rtf);;Plain Text (*.txt)"),
                      m_fileName.isEmpty() ? m_context.settingsFolder : QFileInfo(m_fileName).absolutePath(),
                      m_fileName.isEmpty() ? QString() : QFileInfo(m_fileName).fileName(), QStringLiteral("rtf"), true};
    const QString path = m_context.dialogs.chooseFile(choice);
    // Cancelling the file dialog counts as not saved, which also stops a close or a new letter
    // that was waiting for the save.
    if (path.isEmpty())
        return false;
    return saveTo(path);
}

void MemoForm::printTo(PrintCanvas &canvas)
{
    try {
        printLetter(*m_editor->document(), m_page, canvas,
                    m_fileName.isEmpty() ? QString::fromLatin1(kUnnamedFile) : QFileInfo(m_fileName).fileName());
    } catch (const MessageError &e) {
        // A job already begun is aborted before the message, which would otherwise keep it open
        // until the user answers.
        if (canvas.printing())
            canvas.abortDoc();
        tell(e.message());
    }
}

// Does nothing without a printer factory, without a canvas, or when the user declines. A printer
// picked in this dialog is not remembered: printerSetup() shows the same dialog to set
// m_printerName and prints nothing.
void MemoForm::print()
{
    if (!m_context.openPrinter)
        return;
    std::unique_ptr<PrintCanvas> canvas = m_context.openPrinter(m_printerName);
    if (canvas && m_context.dialogs.confirmPrint(*canvas))
        printTo(*canvas);
}

void MemoForm::printerSetup()
{
    if (!m_context.openPrinter)
        return;
    std::unique_ptr<PrintCanvas> canvas = m_context.openPrinter(m_printerName);
    if (canvas && m_context.dialogs.confirmPrint(*canvas))
        m_printerName = canvas->printerName();
}

bool MemoForm::selectFaxDriver()
{
    const QStringList printers = m_context.printerNames ? m_context.printerNames() : QStringList();
    FaxPrinterForm chooser(m_settings.faxDriver, printers, m_context.dialogs, m_context.help, this);
    if (chooser.exec() != QDialog::Accepted)
        return false;
    m_settings.faxDriver = chooser.chosen();
    // The result of the write is not used: if storing fails, the choice still holds for this
    // window and the method returns true.
    reportFileErrors(m_context.dialogs, [&] { storeFaxDriver(settingsPath(), m_settings.faxDriver); });
    return true;
}

void MemoForm::printToFax()
{
    if (m_settings.faxDriver.isEmpty())
        selectFaxDriver();
    // Tested again because the user may have closed the chooser without picking a driver.
    if (m_settings.faxDriver.isEmpty()) {
        tell(QStringLiteral("no fax driver selected"));
        return;
    }
    // The fax driver is the letter's printer for this one print; a driver
    // that is no longer installed leaves the system's default printer.
    const QString remembered = m_printerName;
    const QStringList printers = m_context.printerNames ? m_context.printerNames() : QStringList();
    m_printerName = printers.contains(m_settings.faxDriver) ? m_settings.faxDriver : QString();
    print();
    // print() reads m_printerName, so the name is swapped around the call: with "Laser" remembered
    // and "Fax" as the driver, this print goes to "Fax" and the next ordinary one to "Laser"
    // again.
    m_printerName = remembered;
}

EmailForm *MemoForm::openEmail()
{
    if (m_email) {
        bringToFront(*m_email);
        return m_email;
    }
    QString config = m_context.mainConfigPath;
    // The fallback is named after the running program and lies in the settings folder, whose path
    // has to end in a slash: a program file app.bin gives app.ini.
    if (config.isEmpty())
        config = m_context.settingsFolder + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                 + QStringLiteral(".ini");
    m_email = new EmailForm(EmailContext{m_context.dialogs, m_context.help, m_context.settingsFolder, config,
                                         m_context.mailCaFile, m_context.secrets},
                            *m_editor->document(), m_addresses.email);
    m_email->show();
    return m_email;
}

// Lays the letter out in pages apart from the editor and looks up the caret's paragraph there by
// its position. The top of the paragraph decides: at 2400 with pages 1056 high, 2400 / 1056 is
// 2.27, cut to 2, so the page is 3. A paragraph running over a page break counts for the page it
// starts on.
int MemoForm::caretPage() const
{
    const std::shared_ptr<const QTextDocument> laidOut = layOutLetter(*m_editor->document(), m_page, 96);
    const QTextBlock block = laidOut->findBlock(m_editor->textCursor().position());
    const QRectF box = laidOut->documentLayout()->blockBoundingRect(block);
    const double pageHeight = laidOut->pageSize().height();
    return pageHeight > 0 ? int(box.top() / pageHeight) + 1 : 1;
}

void MemoForm::showPrintPreview()
{
    // The preview shows the pages as printed: no wrapping at the window.
    const bool wrap = m_editor->wrapToWindow();
    m_editor->setWrapToWindow(false);
    PreviewSource source;
    source.render = [this](int dpi) {
        const LetterPage p = m_page.sane();
        // Page sizes are in twips, 20 to the point, so a width of 12240 gives 612 points, or 8.5
        // inches.
        ImagePrintCanvas canvas(QPageSize(QSizeF(p.width / 20.0, p.height / 20.0), QPageSize::Point), dpi);
        printLetter(*m_editor->document(), m_page, canvas, QString());
        return canvas.pages();
    };
    source.caretPage = caretPage();
    source.print = [this] { print(); };
    source.printSetup = [this] { printerSetup(); };
    PrintPreviewForm preview(source, this);
    preview.exec();
    // exec() returns when the preview is closed, so the user's wrapping comes back after any
    // printing started from there.
    m_editor->setWrapToWindow(wrap);
}

// A running send is dealt with before the question about saving, and either one can refuse the
// close through ignore(). Once accepted, the close deletes the form, and its destructor takes the
// e-mail window along.
void MemoForm::closeEvent(QCloseEvent *event)
{
    // Closing the letter ends its e-mail window, and a send in it.
    if (m_email && m_email->sender().sending()) {
        if (!m_context.dialogs.confirm(QStringLiteral("Sending"),
                                       QStringLiteral("The letter is being sent by e-mail.\n\nStop sending and close "
                                                      "the letter?"),
                                       DialogButtons::YesNo)) {
            event->ignore();
            return;
        }
        m_email->cancelSend();
    }
    if (askToSave())
        event->accept();
    else
        event->ignore();
}

bool MemoForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        // The zoom list is filled on the first activation only.
        if (m_zoomList->count() == 0) {
            m_zoomList->addItems({QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75"), QStringLiteral("100"),
                                  QStringLiteral("125"), QStringLiteral("150"), QStringLiteral("200")});
            // This agrees with the 100 per cent at which the editor starts.
            m_zoomList->setCurrentText(QStringLiteral("100"));
        }
    }
    // The base class gets the event in either case, so the window's normal handling of activation
    // still takes place.
    return QMainWindow::event(event);
}

} // namespace envelopia
