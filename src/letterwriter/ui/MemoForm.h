#pragma once
// TMemoForm: the letter window. A rich-text editor with ruler, tool bar and
// status bar; its settings in "PenwrightMemo.Ini" in the data folder; open,
// save (rich text or plain text), print with page numbers, print preview,
// page setup, pictures, dates, find and replace, and the save question
// before it closes.
#include "letterwriter/LetterAddresses.h"
#include "letterwriter/LetterPage.h"
#include "letterwriter/MemoSettings.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QToolBar;
class QComboBox;
class QLabel;

namespace envelopia {

class Dialogs;
class HelpService;
class MemoEditor;
class MemoRuler;
class PrintCanvas;
class UndoNames;
class EmailForm;
class SecretStore;

struct MemoContext {
    Dialogs &dialogs;
    HelpService &help;
    QString settingsFolder; // the data folder, ending in a separator
    // A canvas for a printer by name (empty: the default printer).
    std::function<std::unique_ptr<PrintCanvas>(const QString &printer)> openPrinter;
    int screenDpi = 96; // pictures are sized at it
    // The installed printers, for the fax driver.
    std::function<QStringList()> printerNames = {};
    // The main program's configuration file (its "EMAIL" keys); empty: the
    // data folder's file named after the running program.
    QString mainConfigPath = {};
    QString mailCaFile = {}; // certificates the mail sender trusts besides the system's (tests only)
    SecretStore *secrets = nullptr; // where the mail password is kept
};

inline constexpr char kMemoCaption[] = "        Envelopia Penwright";
inline constexpr char kMemoFileCaption[] = "Envelopia Penwright          ";
inline constexpr char kUnnamedFile[] = "Un-named File";
inline constexpr int kLetterHelpTopic = 26;

class MemoForm : public QMainWindow {
    Q_OBJECT
public:
    explicit MemoForm(MemoContext context, QWidget *parent = nullptr);
    ~MemoForm() override;

    MemoEditor &editor() const { return *m_editor; }
    const MemoSettings &settings() const { return m_settings; }
    QString settingsPath() const { return m_context.settingsFolder + QLatin1String(kMemoSettingsFile); }
    const LetterPage &page() const { return m_page; }
    QString fileName() const { return m_fileName; }
    const LetterAddresses &addresses() const { return m_addresses; }
    MemoRuler &ruler() const { return *m_ruler; }
    QComboBox &zoomList() const { return *m_zoomList; }
    QString statusText() const;
    // The menu item or tool button by its caption, for the program's tests.
    QAction *action(const QString &caption) const;

    // What the entry function does with its record.
    void setAddresses(const LetterAddresses &addresses) { m_addresses = addresses; }
    void composeNewLetter();
    // A letter that takes longer than a second to open shows a progress bar
    // whose Cancel leaves the letter open as it was.
    bool openDocument(const QString &path);
    // Stops the opening under way while the file is still being looked
    // through, as the progress bar's Cancel does.
    void cancelOpening() { m_cancelOpening = true; }

signals:
    // How far an opening is, in bytes of the file; first sent as it starts.
    void openingProgressed(qint64 done, qint64 total);

public:

    // Commands.
    void newDocument();
    void openWithDialog();
    bool save();
    bool saveAs();
    void print();
    void printerSetup();
    // The fax driver chosen anew; false when none was.
    bool selectFaxDriver();
    void printToFax();
    // The e-mail window: brought forward when open, else made with the
    // letter and the recipient the letter was started with.
    EmailForm *openEmail();
    // The printer the letter prints on; empty is the system's default.
    QString printerName() const { return m_printerName; }
    void showPrintPreview();
    void undo();
    void pageSetup();
    void find(bool replacing);
    void insertPicture();
    bool insertPictureFile(const QString &path);
    void insertDate(bool longFormat);
    void setPageNumbering(bool on);
    void setWrapToWindow(bool on);
    void setMetric(bool metric);
    void chooseStartupFont();
    void setZoom(int percent);
    // The save question; false when the user's answer stops the command.
    bool askToSave();
    // The page the caret is on, from 1.
    int caretPage() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildEmphasisButtons(QToolBar *format);
    void syncAlignment();
    void buildStatusBar();
    void applySettings();
    void applyPage();
    void useStartupFont();
    void updateStatus();
    void updateUndo();
    void updateCaptionForFile();
    void syncToolBar();
    void printTo(PrintCanvas &canvas);
    void tell(const QString &text);
    bool saveTo(const QString &path);

    MemoContext m_context;
    MemoSettings m_settings;
    LetterAddresses m_addresses;
    LetterPage m_page;
    bool m_cancelOpening = false;
    QString m_fileName;
    QString m_printerName; // empty: the default printer
    MemoEditor *m_editor;
    MemoRuler *m_ruler;
    std::unique_ptr<UndoNames> m_undoNames;
    QComboBox *m_zoomList = nullptr;
    QComboBox *m_fontList = nullptr;
    QComboBox *m_sizeList = nullptr;
    QComboBox *m_styleList = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_lineLabel = nullptr;
    QLabel *m_columnLabel = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_bold = nullptr;
    QAction *m_italic = nullptr;
    QAction *m_underline = nullptr;
    QList<QAction *> m_alignments;
    QAction *m_pageNumbering = nullptr;
    QAction *m_wrap = nullptr;
    QAction *m_usa = nullptr;
    QAction *m_metricMode = nullptr;
    bool m_activated = false;
    QPointer<EmailForm> m_email;
};

// Items of the style list and what each gives the paragraph.
QStringList letterStyleNames();

} // namespace envelopia
