// The letter window's menus, tool bar and status bar, and the commands that

#include "common/RegularFile.h"
// format, insert and set options.
#include "common/FontSpec.h"
#include "letterwriter/LetterComposition.h"
#include "letterwriter/PictureConversion.h"
#include "letterwriter/PictureSource.h"
#include "letterwriter/UndoNames.h"
#include "letterwriter/ui/FindReplaceForm.h"
#include "letterwriter/ui/MemoEditor.h"
#include "letterwriter/ui/MemoForm.h"
#include "letterwriter/ui/MemoRuler.h"
#include "letterwriter/ui/PageSetupForm.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/ReportErrors.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QActionGroup>
#include <QToolBar>
#include <QUrl>

namespace envelopia {

// Builds the window's commands as actions whose handlers either call a command method or edit the
// text directly. Edits made here first hand a name to m_undoNames, which updateUndo later shows in
// the Undo item. State also flows the other way: syncToolBar, syncAlignment and updateStatus read
// the caret and set the buttons, lists and labels without starting an edit. Option commands keep
// three things in step: m_settings, the ticked menu items and the settings file. The editor has to
// exist before buildToolBar runs, because signals are connected to and from it there.
QStringList letterStyleNames()
{
    return {QStringLiteral("Normal"), QStringLiteral("Heading 1"), QStringLiteral("Heading 2"),
            QStringLiteral("Heading 3")};
}

// Handlers touch the editor, the undo names and the help service only when an item is chosen, not
// while the menus are built. Items whose tick or caption changes later are kept in members; the
// rest belong to their menu.
void MemoForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    // The slot may take the ticked state or nothing: Qt drops triggered's bool when the handler
    // has no parameter, so plain and checkable items share this helper. The action is returned so
    // that a shortcut or a tick can be added.
    const auto item = [this](QMenu *menu, const QString &caption, auto slot) {
        QAction *a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    item(file, QStringLiteral("&New"), [this] { newDocument(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    item(file, QStringLiteral("&Open"), [this] { openWithDialog(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    item(file, QStringLiteral("&Save"), [this] { save(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    item(file, QStringLiteral("Save &As"), [this] { saveAs(); });
    file->addSeparator();
    item(file, QStringLiteral("&Print"), [this] { print(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    item(file, QStringLiteral("Print to &Fax"), [this] { printToFax(); });
    item(file, QStringLiteral("Printer &Dialog"), [this] { printerSetup(); });
    item(file, QStringLiteral("Print Pre&view"), [this] { showPrintPreview(); });
    item(file, QStringLiteral("&E- Mail"), [this] { openEmail(); });
    file->addSeparator();
    item(file, QStringLiteral("E&Xit"), [this] { close(); });

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    // Kept in m_undo because updateUndo rewrites its caption and enables or disables it.
    m_undo = item(edit, QStringLiteral("&Undo"), [this] { undo(); });
    m_undo->setShortcut(QKeySequence::Undo);
    edit->addSeparator();
    item(edit, QStringLiteral("Cu&t"), [this] {
        // The name has to be given before the cut, since it applies to the next change. The tool
        // bar's Cut and Paste do the same, so both routes leave the same name.
        m_undoNames->nameNextChange(QStringLiteral("Cut"));
        m_editor->cut();
    })->setShortcut(QKeySequence::Cut);
    item(edit, QStringLiteral("&Copy"), [this] { m_editor->copy(); })->setShortcut(QKeySequence::Copy);
    item(edit, QStringLiteral("&Paste"), [this] {
        m_undoNames->nameNextChange(QStringLiteral("Paste"));
        m_editor->paste();
    })->setShortcut(QKeySequence::Paste);
    edit->addSeparator();
    item(edit, QStringLiteral("Pa&ge Setup"), [this] { pageSetup(); });
    item(edit, QStringLiteral("&Select All"), [this] { m_editor->selectAll(); })->setShortcut(QKeySequence::SelectAll);
    item(edit, QStringLiteral("&Find"), [this] { find(false); })->setShortcut(QKeySequence::Find);
    item(edit, QStringLiteral("&Replace"), [this] { find(true); })->setShortcut(QKeySequence::Replace);

    QMenu *insert = bar->addMenu(QStringLiteral("&Insert"));
    item(insert, QStringLiteral("&Picture"), [this] { insertPicture(); });
    item(insert, QStringLiteral("&Short Format Date"), [this] { insertDate(false); });
    item(insert, QStringLiteral("&Long Format Date"), [this] { insertDate(true); });

    QMenu *options = bar->addMenu(QStringLiteral("&Options"));
    // A click flips the tick before triggered is sent, so "on" is the new state and is passed on
    // as the wanted setting.
    m_pageNumbering = item(options, QStringLiteral("&Page Numbering"), [this](bool on) { setPageNumbering(on); });
    m_pageNumbering->setCheckable(true);
    m_wrap = item(options, QStringLiteral("&Wrap Text Within Window"), [this](bool on) { setWrapToWindow(on); });
    m_wrap->setCheckable(true);
    options->addSeparator();
    // These two items are not in an action group. Clicking the one already ticked would clear it,
    // but setMetric sets both ticks again, so one of the two stays on.
    m_usa = item(options, QStringLiteral("&USA Mode"), [this] { setMetric(false); });
    m_metricMode = item(options, QStringLiteral("&Metric Mode"), [this] { setMetric(true); });
    m_usa->setCheckable(true);
    m_metricMode->setCheckable(true);
    options->addSeparator();
    item(options, QStringLiteral("Select Fax &Driver"), [this] { selectFaxDriver(); });
    item(options, QStringLiteral("&Set Start-up Font"), [this] { chooseStartupFont(); });

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    item(help, QStringLiteral("&Help"), [this] { m_context.help.showTopic(kLetterHelpTopic); })
        ->setShortcut(QKeySequence(Qt::Key_F1));
}

// Makes the lists and buttons that syncToolBar and syncAlignment later write to, so neither may
// run before this has finished.
void MemoForm::buildToolBar()
{
    QToolBar *format = addToolBar(QStringLiteral("Format"));
    format->setMovable(false);
    m_fontList = new QFontComboBox(format);
    m_fontList->setToolTip(QStringLiteral("font"));
    format->addWidget(m_fontList);
    // currentFontChanged also fires when code sets the font, not just when the user picks one.
    // syncToolBar therefore blocks the list's signals; otherwise moving the caret would reformat
    // the text.
    connect(static_cast<QFontComboBox *>(m_fontList), &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        QTextCharFormat f;
        // Only the family is set in the format. Merging leaves size, weight and colour as they
        // are, even across a selection of mixed text.
        f.setFontFamilies({font.family()});
        m_undoNames->nameNextChange(QStringLiteral("Font"));
        m_editor->mergeCurrentCharFormat(f);
    });
    m_sizeList = new QComboBox(format);
    m_sizeList->setEditable(true);
    m_sizeList->setToolTip(QStringLiteral("size"));
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        m_sizeList->addItem(QString::number(size));
    format->addWidget(m_sizeList);
    // textActivated is sent for the user's choice only, not for text set by code. The list is
    // editable, so sizes outside the offered ones can be typed, such as 12.5.
    connect(m_sizeList, &QComboBox::textActivated, this, [this](const QString &text) {
        const double size = text.toDouble();
        // Text that is not a number converts to 0 and is refused here along with sizes out of
        // range, leaving the letter unchanged.
        if (size < 1 || size > 1638)
            return;
        QTextCharFormat f;
        f.setFontPointSize(size);
        m_undoNames->nameNextChange(QStringLiteral("Font Size"));
        m_editor->mergeCurrentCharFormat(f);
        // Focus goes back to the letter so that typing continues there and not in the size box.
        m_editor->setFocus();
    });
    const auto colourButton = [this, format](const QString &caption, bool background) {
        format->addAction(caption, this, [this, background] {
            const QTextCharFormat current = m_editor->currentCharFormat();
            const QColor start = background ? current.background().color() : current.foreground().color();
            const QColor chosen = QColorDialog::getColor(start, this);
            // The colour dialog returns an invalid colour when it is cancelled. Leaving before
            // nameNextChange keeps a name from being left waiting for an unrelated later edit.
            if (!chosen.isValid())
                return;
            QTextCharFormat f;
            if (background)
                f.setBackground(chosen);
            else
                f.setForeground(chosen);
            m_undoNames->nameNextChange(QStringLiteral("Colour"));
            m_editor->mergeCurrentCharFormat(f);
        });
    };
    buildEmphasisButtons(format);
    colourButton(QStringLiteral("Text Colour"), false);
    colourButton(QStringLiteral("Background Colour"), true);
    m_styleList = new QComboBox(format);
    m_styleList->addItems(letterStyleNames());
    m_styleList->setToolTip(QStringLiteral("style"));
    format->addWidget(m_styleList);
    // Applies a style as plain weight and size to the paragraph the caret is in. The style itself
    // is not recorded, and the font family stays as it was.
    connect(m_styleList, &QComboBox::activated, this, [this](int index) {
        // Indexed by the row in letterStyleNames, so the two must keep the same order and length.
        // Row 2, "Heading 2", gives bold at 14 points. The 0 for "Normal" is not used, as that row
        // takes the start-up font's size.
        static const int sizes[] = {0, 16, 14, 12};
        QTextCharFormat f;
        f.setFontWeight(index == 0 ? QFont::Normal : QFont::Bold);
        f.setFontPointSize(index == 0 ? m_settings.font.size : sizes[index]);
        // textCursor returns a copy, so selecting the paragraph on it does not disturb the user's
        // own caret or selection.
        QTextCursor cursor = m_editor->textCursor();
        cursor.select(QTextCursor::BlockUnderCursor);
        m_undoNames->nameNextChange(QStringLiteral("Style"));
        cursor.mergeCharFormat(f);
        m_editor->setFocus();
    });

    addToolBarBreak();
    QToolBar *tools = addToolBar(QStringLiteral("Commands"));
    tools->setMovable(false);
    tools->addAction(QStringLiteral("New"), this, [this] { newDocument(); });
    tools->addAction(QStringLiteral("Open"), this, [this] { openWithDialog(); });
    tools->addAction(QStringLiteral("Save"), this, [this] { save(); });
    tools->addAction(QStringLiteral("Print"), this, [this] { print(); });
    tools->addSeparator();
    tools->addAction(QStringLiteral("Copy"), m_editor, &QTextEdit::copy);
    tools->addAction(QStringLiteral("Cut"), this, [this] {
        m_undoNames->nameNextChange(QStringLiteral("Cut"));
        m_editor->cut();
    });
    tools->addAction(QStringLiteral("Paste"), this, [this] {
        m_undoNames->nameNextChange(QStringLiteral("Paste"));
        m_editor->paste();
    });
    tools->addSeparator();
    m_zoomList = new QComboBox(tools);
    m_zoomList->setToolTip(QStringLiteral("zoom"));
    tools->addWidget(m_zoomList);
    // The entries must be bare numbers: "150" gives 150, while "150%" converts to 0, which setZoom
    // ignores.
    connect(m_zoomList, &QComboBox::textActivated, this, [this](const QString &text) { setZoom(text.toInt()); });
    tools->addAction(QStringLiteral("E-Mail"), this, [this] { openEmail(); });
}

namespace {

// 0 left (also a paragraph written without an alignment), 1 centre, 2
// right, 3 justified.
int alignmentKind(Qt::Alignment alignment)
{
    // Bits are tested instead of comparing whole values because the left and right buttons add
    // AlignAbsolute. AlignRight with AlignAbsolute still gives 2; AlignLeft with AlignAbsolute
    // matches no test and falls through to 0.
    if (alignment & Qt::AlignHCenter)
        return 1;
    if (alignment & Qt::AlignRight)
        return 2;
    if (alignment & Qt::AlignJustify)
        return 3;
    return 0;
}

} // namespace

// Bold, italic and underline (Ctrl+B, Ctrl+I, Ctrl+U) and the paragraph's
// alignment (Ctrl+L, Ctrl+E, Ctrl+R, Ctrl+J), showing what the caret is in.
void MemoForm::buildEmphasisButtons(QToolBar *format)
{
    // The name serves as the button's caption, the start of its tooltip and the name of the undo
    // step. "apply" writes just one property into an empty format, so merging bold leaves italic
    // and underline alone.
    const auto emphasis = [this, format](const QString &name, const QKeySequence &keys, auto apply) {
        QAction *a = format->addAction(name);
        a->setCheckable(true);
        a->setShortcut(keys);
        a->setToolTip(QStringLiteral("%1 (%2)").arg(name, keys.toString(QKeySequence::NativeText)));
        // triggered comes from the user's click or shortcut and not from setChecked, so
        // syncToolBar can set these buttons without changing the text.
        connect(a, &QAction::triggered, this, [this, name, apply](bool on) {
            QTextCharFormat f;
            apply(f, on);
            m_undoNames->nameNextChange(name);
            m_editor->mergeCurrentCharFormat(f);
        });
        return a;
    };
    m_bold = emphasis(QStringLiteral("Bold"), QKeySequence(Qt::CTRL | Qt::Key_B),
                      [](QTextCharFormat &f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    m_italic = emphasis(QStringLiteral("Italic"), QKeySequence(Qt::CTRL | Qt::Key_I),
                        [](QTextCharFormat &f, bool on) { f.setFontItalic(on); });
    m_underline = emphasis(QStringLiteral("Underline"), QKeySequence(Qt::CTRL | Qt::Key_U),
                           [](QTextCharFormat &f, bool on) { f.setFontUnderline(on); });
    format->addSeparator();
    // The group is exclusive, so choosing one alignment clears the others at once, even though the
    // caret has not moved and syncAlignment has not run.
    auto *alignments = new QActionGroup(format);
    const std::pair<const char *, std::pair<Qt::Alignment, QKeySequence>> kinds[] = {
        {"Align Left", {Qt::AlignLeft | Qt::AlignAbsolute, QKeySequence(Qt::CTRL | Qt::Key_L)}},
        {"Centre", {Qt::AlignHCenter, QKeySequence(Qt::CTRL | Qt::Key_E)}},
        {"Align Right", {Qt::AlignRight | Qt::AlignAbsolute, QKeySequence(Qt::CTRL | Qt::Key_R)}},
        {"Justify", {Qt::AlignJustify, QKeySequence(Qt::CTRL | Qt::Key_J)}},
    };
    for (const auto &[name, how] : kinds) {
        QAction *a = format->addAction(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setShortcut(how.second);
        a->setToolTip(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(name), how.second.toString(QKeySequence::NativeText)));
        // Stores the kind from 0 to 3, worked out by the same function that syncAlignment uses on
        // the paragraph, so that the two can be compared as numbers.
        a->setData(alignmentKind(how.first));
        alignments->addAction(a);
        // The alignment and the name are copied into the handler, because the "kinds" table is a
        // local that is gone by the time a button is clicked.
        connect(a, &QAction::triggered, this, [this, alignment = how.first, change = QString::fromLatin1(name)] {
            m_undoNames->nameNextChange(change);
            m_editor->setAlignment(alignment);
        });
        m_alignments << a;
    }
    format->addSeparator();
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &MemoForm::syncAlignment);
}

// Compares the kind of the caret's paragraph with the one stored on each button. The four buttons
// hold different kinds, so exactly one ends up ticked.
void MemoForm::syncAlignment()
{
    const int current = alignmentKind(m_editor->alignment());
    for (QAction *a : m_alignments)
        a->setChecked(a->data().toInt() == current);
}

void MemoForm::buildStatusBar()
{
    m_pageLabel = new QLabel(this);
    m_lineLabel = new QLabel(this);
    m_columnLabel = new QLabel(this);
    statusBar()->addWidget(m_pageLabel);
    statusBar()->addWidget(m_lineLabel);
    statusBar()->addWidget(m_columnLabel);
}

// Joins the three labels with spaces, for example "PAG:2 LINE:6 CP:16". It needs the labels made
// by buildStatusBar and shows what updateStatus last wrote.
QString MemoForm::statusText() const
{
    return m_pageLabel->text() + QLatin1Char(' ') + m_lineLabel->text() + QLatin1Char(' ') + m_columnLabel->text();
}

// Works out line and column from the laid-out lines, not from paragraphs, so a wrapped paragraph
// counts as several lines. The cost grows with the number of paragraphs before the caret.
void MemoForm::updateStatus()
{
    const QTextCursor cursor = m_editor->textCursor();
    const QTextBlock block = cursor.block();
    int line = 0;
    // Adds up the lines of the paragraphs before the caret's. One without a layout, or not yet
    // laid out, counts as one line so that the number does not fall behind.
    for (QTextBlock b = m_editor->document()->begin(); b.isValid() && b != block; b = b.next())
        line += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    int column = cursor.positionInBlock();
    if (const QTextLayout *layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine current = layout->lineForTextPosition(cursor.positionInBlock());
        if (current.isValid()) {
            // If earlier paragraphs have 3 and 1 lines and the caret is on the second line of its
            // own, line is 4 + 1, shown as LINE:6. At position 75, with that line starting at 60,
            // column is 15, shown as CP:16.
            line += current.lineNumber();
            column -= current.textStart();
        }
    }
    // The page from the caret's height in the laid-out text.
    const double pageHeight = twipsToUnits(m_page.sane().textHeight()) * m_editor->zoom() / 100.0;
    // cursorRect is relative to the visible part of the editor, so the scroll position is added to
    // get the height within the whole text. The page height above is scaled by the zoom to match.
    const double y = m_editor->cursorRect().top() + m_editor->verticalScrollBar()->value();
    // With a page height of 900, a caret at 1000 gives int(1.11) + 1, page 2. A negative height
    // counts as 0, and a page without height gives page 1 instead of a division by zero.
    const int page = pageHeight > 0 ? int(std::max(0.0, y) / pageHeight) + 1 : 1;
    m_pageLabel->setText(QStringLiteral("PAG:%1").arg(page));
    m_lineLabel->setText(QStringLiteral("LINE:%1").arg(line + 1));
    m_columnLabel->setText(QStringLiteral("CP:%1").arg(column + 1));
}

// An empty name means there is nothing to undo: the item is disabled and gets its plain caption
// back. Otherwise it reads, for example, "Undo: Cut".
void MemoForm::updateUndo()
{
    const QString name = m_undoNames->nextUndo();
    m_undo->setEnabled(!name.isEmpty());
    m_undo->setText(name.isEmpty() ? QStringLiteral("&Undo") : QStringLiteral("Undo: ") + name);
}

void MemoForm::undo()
{
    m_undoNames->undo();
}

// Copies the format at the caret into the lists and buttons. A property the format does not set,
// such as a family or size, leaves its list showing the earlier value.
void MemoForm::syncToolBar()
{
    const QTextCharFormat f = m_editor->currentCharFormat();
    // Without the blocker on the font list, setCurrentFont would run the list's handler and merge
    // that font into the letter. Both blockers last until the method returns.
    const QSignalBlocker fonts(m_fontList), sizes(m_sizeList);
    const QStringList families = f.fontFamilies().toStringList();
    // The cast relies on buildToolBar having put a QFontComboBox in this QComboBox pointer.
    if (!families.isEmpty())
        static_cast<QFontComboBox *>(m_fontList)->setCurrentFont(QFont(families.first()));
    if (f.fontPointSize() > 0)
        m_sizeList->setCurrentText(QString::number(f.fontPointSize()));
    // Weights heavier than bold tick the button too.
    m_bold->setChecked(f.fontWeight() >= QFont::Bold);
    m_italic->setChecked(f.fontItalic());
    m_underline->setChecked(f.fontUnderline());
}

// The form starts from the current page and the chosen units. m_page is replaced only when the
// form is accepted, and applyPage then puts the new page to use.
void MemoForm::pageSetup()
{
    PageSetupForm form(m_page, m_settings.metric, this);
    if (form.exec() != QDialog::Accepted)
        return;
    m_page = form.page();
    applyPage();
}

void MemoForm::find(bool replacing)
{
    FindReplaceForm form(*m_editor, replacing, this);
    // Connected before exec, which does not return until the form is closed. The form only reports
    // that it is replacing; the undo name is given here.
    connect(&form, &FindReplaceForm::replacing, this,
            [this] { m_undoNames->nameNextChange(QStringLiteral("Replace")); });
    form.exec();
}

void MemoForm::insertPicture()
{
    FileChoice choice{QStringLiteral("Insert Picture"),
                      QStringLiteral("All (*.jpg *.jpeg *.gif *.bmp *.ico *.emf *.wmf);;JPEG Image File (*.jpg);;"
                                     "JPEG Image File (*.jpeg);;GIF Image (*.gif);;Bitmaps (*.bmp);;Icons (*.ico);;"
                                     "Enhanced Metafiles (*.emf);;Metafiles (*.wmf)"),
                      m_context.settingsFolder, {}, {}, false};
    const QString path = m_context.dialogs.chooseFile(choice);
    if (!path.isEmpty())
        insertPictureFile(path);
}

// Returns false, after telling the user, when the picture cannot be converted; the letter is then
// unchanged. Otherwise the picture goes in at the caret, replacing a selection if there is one.
bool MemoForm::insertPictureFile(const QString &path)
{
    const ConvertedPicture picture = convertPicture(path);
    if (picture.failed) {
        tell(QStringLiteral("The picture %1 cannot be read: %2").arg(path, picture.error));
        return false;
    }
    // The counter is shared by all letter windows and does not restart, so inserting the same file
    // twice gives two names, such as picture-1 and picture-2, each with its own resource.
    static int pictures = 0;
    const QString name = QStringLiteral("picture-%1").arg(++pictures);
    // The image in the text refers to its bitmap by name only, so the resource is registered
    // before the image is inserted.
    m_editor->document()->addResource(QTextDocument::ImageResource, QUrl(name), picture.bitmap);
    QTextImageFormat format;
    format.setName(name);
    // A photo stays the JPEG it is when the letter is saved, and an
    // enhanced metafile is kept whole though it shows as an empty frame.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix was lowered, so "PHOTO.JPG" matches as well. Other kinds carry just the converted
    // bitmap.
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("emf")) {
        // If the file's bytes cannot be had, the picture still goes in, without its source. The
        // source has to be attached before insertImage, because the document takes its own copy of
        // the format.
        if (const auto bytes = readRegularFile(path, kLargestDataFile))
            keepPictureSource(format, {suffix == QLatin1String("emf") ? PictureForm::Emf : PictureForm::Jpeg, *bytes});
    }
    // A picture of an extension without a rule goes in empty.
    const QSize twips = picture.bitmap.isNull() ? QSize(0, 0)
                                                : insertedPictureTwips(picture.bitmap.size(), m_context.screenDpi);
    format.setWidth(twipsToUnits(twips.width()));
    format.setHeight(twipsToUnits(twips.height()));
    m_undoNames->nameNextChange(QStringLiteral("Insert Picture"));
    QTextCursor cursor = m_editor->textCursor();
    // The edit block makes removing the selection and inserting the image a single undo step.
    cursor.beginEditBlock();
    cursor.insertImage(format);
    cursor.endEditBlock();
    // The insertion moved a copy of the cursor; setting it back puts the caret after the picture.
    m_editor->setTextCursor(cursor);
    return true;
}

void MemoForm::insertDate(bool longFormat)
{
    const QDate today = QDate::currentDate();
    m_undoNames->nameNextChange(QStringLiteral("Insert Date"));
    m_editor->insertTextAtCaret(longFormat ? longDateText(today) : shortDateText(today));
}

// Also works when called by code and not from the menu, which is why the tick is set here;
// setChecked does not send triggered, so the handler is not run again. The setting holds for this
// window even if writing the file fails.
void MemoForm::setPageNumbering(bool on)
{
    m_settings.pageNumbering = on;
    m_pageNumbering->setChecked(on);
    reportFileErrors(m_context.dialogs, [&] { storePageNumbering(settingsPath(), on); });
}

// Changes the editor before writing the file, so the new wrapping shows whether or not it can be
// stored.
void MemoForm::setWrapToWindow(bool on)
{
    m_settings.wrapToWindow = on;
    m_wrap->setChecked(on);
    m_editor->setWrapToWindow(on);
    reportFileErrors(m_context.dialogs, [&] { storeWrapToWindow(settingsPath(), on); });
}

// Sets both menu ticks as opposites and switches the ruler. pageSetup picks up the new units from
// m_settings the next time it opens.
void MemoForm::setMetric(bool metric)
{
    m_settings.metric = metric;
    m_usa->setChecked(!metric);
    m_metricMode->setChecked(metric);
    m_ruler->setMetric(metric);
    reportFileErrors(m_context.dialogs, [&] { storeMetric(settingsPath(), metric); });
}

// Offers the present start-up font as the preset; when no font is chosen, neither the settings nor
// the letter change.
void MemoForm::chooseStartupFont()
{
    TFontSpec preset;
    preset.Name = m_settings.font.name;
    preset.Size = qint16(m_settings.font.size);
    // Packs the two flags into one set of style bits; line by line, the reverse is done below with
    // a bit test for each. Only bold and italic are carried either way.
    preset.Style = quint8((m_settings.font.bold ? TFontSpec::Bold : 0) | (m_settings.font.italic ? TFontSpec::Italic : 0));
    const std::optional<TFontSpec> chosen = m_context.dialogs.chooseFont(preset);
    if (!chosen)
        return;
    // The settings are replaced first, since both the file and the "Normal" style's size are taken
    // from them.
    m_settings.font = StartupFont{chosen->Name, chosen->Size, bool(chosen->Style & TFontSpec::Bold),
                                  bool(chosen->Style & TFontSpec::Italic)};
    reportFileErrors(m_context.dialogs, [&] { storeStartupFont(settingsPath(), m_settings.font); });
    useStartupFont();
}

// Ignores zero and negative values, which also covers list text that is not a number. The ruler is
// repainted after the editor has its new zoom, and focus returns to the letter.
void MemoForm::setZoom(int percent)
{
    if (percent <= 0)
        return;
    m_editor->setZoom(percent);
    m_ruler->update();
    m_editor->setFocus();
}

} // namespace envelopia
