/*
 * Puts messages, print, font and file choices and a text prompt on screen and hands back plain
 * values. The TaskDialogs methods run the beforeShowing hook first, then ask parentWindow for a
 * parent, then run a modal dialog; an empty optional, an empty string or false tells the caller
 * that the user backed out. For a message, show tries the platform's box when the request is plain
 * and falls back to TaskDialog when that box would not fit. TaskDialog builds its widgets first
 * and sizes them last, because the sizing reads the hints of the finished layout.
 */
#include "platform/ui/TaskDialog.h"
#include "common/FixedText.h"
#include "platform/ui/ReadableColour.h"

#include "platform/HelpService.h"
#include "platform/QtPrintCanvas.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QLineEdit>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <QApplication>
#include <QGuiApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace envelopia {
namespace {

const QString kTitle = QStringLiteral("Envelopia");
constexpr int kReadableTextWidth = 600;
// What a window manager's title bar and frame may take of the screen.
constexpr int kTitleBarAllowance = 48;

// Information leaves the switch for the return at the end, which also covers a value outside the
// enum.
QStyle::StandardPixmap pixmapFor(DialogIcon icon)
{
    switch (icon) {
    case DialogIcon::Question: return QStyle::SP_MessageBoxQuestion;
    case DialogIcon::Warning: return QStyle::SP_MessageBoxWarning;
    case DialogIcon::Information: break;
    }
    return QStyle::SP_MessageBoxInformation;
}

// UsePrinterSettings borrows Yes and No as its two choices; the TaskDialog constructor gives them
// their own captions.
QDialogButtonBox::StandardButtons buttonsFor(DialogButtons buttons)
{
    switch (buttons) {
    case DialogButtons::Ok: return QDialogButtonBox::Ok;
    case DialogButtons::OkHelp: return QDialogButtonBox::Ok | QDialogButtonBox::Help;
    case DialogButtons::YesNo: return QDialogButtonBox::Yes | QDialogButtonBox::No;
    case DialogButtons::YesNoCancel:
        return QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel;
    case DialogButtons::YesCancel: return QDialogButtonBox::Yes | QDialogButtonBox::Cancel;
    case DialogButtons::OkCancel: return QDialogButtonBox::Ok | QDialogButtonBox::Cancel;
    case DialogButtons::UsePrinterSettings: return QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Help;
    }
    return QDialogButtonBox::Ok;
}

// Help, NoButton or another button outside the four counts as Closed.
DialogAnswer answerFor(QDialogButtonBox::StandardButton button)
{
    switch (button) {
    case QDialogButtonBox::Ok: return DialogAnswer::Ok;
    case QDialogButtonBox::Yes: return DialogAnswer::Yes;
    case QDialogButtonBox::No: return DialogAnswer::No;
    case QDialogButtonBox::Cancel: return DialogAnswer::Cancel;
    default: return DialogAnswer::Closed;
    }
}

// Without an owner the primary screen counts. The fixed 1024 by 768 area stands in when there is
// no screen at all, so callers can calculate with the result unchecked.
QRect availableScreen(const QWidget *owner)
{
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The platform's plain box; nothing when it would not fit the screen (the
// shared dialog then shows the request: its text scrolls).
std::optional<DialogAnswer> showPlain(const DialogRequest &request, QWidget *owner)
{
    // The box is given a single text, so a heading has to be joined to it.
    const QString text = request.heading.isEmpty()
        ? normalizeLineBreaks(request.text)
        : normalizeLineBreaks(plainBoxText(request.heading, request.text));
    const auto icon = request.icon == DialogIcon::Warning ? QMessageBox::Warning
        : request.icon == DialogIcon::Question            ? QMessageBox::Question
                                                          : QMessageBox::Information;
    QMessageBox box(icon, kTitle, text, QMessageBox::NoButton, owner);
    // Both Qt classes use the same numbers for their standard buttons, so the set passes through
    // int unchanged. The cast of the pressed button further down relies on the same match.
    box.setStandardButtons(QMessageBox::StandardButtons(int(buttonsFor(request.buttons))));
    const QRect available = availableScreen(owner);
    const QSize size = box.sizeHint();
    // The size hint leaves out the window frame, hence the allowance: with 768 pixels available, a
    // box up to 720 high is still shown.
    if (size.height() > available.height() - kTitleBarAllowance || size.width() > available.width())
        return std::nullopt;
    const auto pressed = static_cast<QDialogButtonBox::StandardButton>(box.exec());
    return answerFor(pressed);
}

} // namespace

// The widgets are created without a parent; they get one when their layout is installed on a
// widget, and are deleted with the dialog. The answer stays Closed until a button other than Help
// is clicked.
TaskDialog::TaskDialog(const DialogRequest &request, HelpService *help, QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle(kTitle);
    setObjectName(QStringLiteral("TaskDialog"));

    auto *iconLabel = new QLabel;
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    iconLabel->setPixmap(style()->standardIcon(pixmapFor(request.icon), nullptr, this).pixmap(iconSize));
    iconLabel->setAlignment(Qt::AlignTop);

    auto *heading = new QLabel(normalizeLineBreaks(request.heading));
    heading->setObjectName(QStringLiteral("heading"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    heading->setFont(headingFont);
    heading->setStyleSheet(QStringLiteral("color: %1").arg(readableColourName(QStringLiteral("navy"), QPalette::Window)));
    heading->setWordWrap(true);

    auto *text = new QLabel(normalizeLineBreaks(request.text));
    text->setObjectName(QStringLiteral("text"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Heading, text and details scroll inside the dialog when they are
    // taller than the screen, so the buttons always stay in reach.
    auto *content = new QWidget;
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(heading);
    body->addWidget(text);
    // The stretch takes spare height, so heading and text stay at the top. The details toggle is
    // added after it and so sits at the lower end.
    body->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("body"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // No sideways scrolling is needed: fitToScreen fixes the content's width and makes this area
    // wider than that by a scroll bar.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    auto *top = new QHBoxLayout;
    top->addWidget(iconLabel);
    top->addWidget(scroll, 1);

    auto *box = new QDialogButtonBox(buttonsFor(request.buttons));
    if (request.buttons == DialogButtons::UsePrinterSettings) {
        // Only the captions change; the answers remain Yes and No.
        box->button(QDialogButtonBox::Yes)->setText(QStringLiteral("Use Printer settings"));
        box->button(QDialogButtonBox::No)->setText(QStringLiteral("Don't Use printer settings"));
    }
    // The topic is copied because the handler outlives the constructor's request reference. Help
    // leaves the dialog open, and does nothing without a help service. Any other button ends it
    // through accept, even No and Cancel: callers read answer(), not the result of exec. Esc or
    // the title bar's close button reaches no handler here, so the answer is Closed.
    connect(box, &QDialogButtonBox::clicked, this, [this, box, help, topic = request.helpTopic](QAbstractButton *b) {
        const auto which = box->standardButton(b);
        if (which == QDialogButtonBox::Help) {
            if (help)
                help->showTopic(topic);
            return;
        }
        m_answer = answerFor(which);
        accept();
    });

    if (!request.details.isEmpty()) {
        auto *details = new QLabel(normalizeLineBreaks(request.details));
        details->setObjectName(QStringLiteral("details"));
        details->setWordWrap(true);
        // Hidden before fitToScreen measures, so the opening height does not count the details;
        // once shown, they lengthen the scrolled content.
        details->hide();
        auto *toggle = new QPushButton(QStringLiteral("Show more details"));
        toggle->setObjectName(QStringLiteral("detailsToggle"));
        toggle->setFlat(true);
        connect(toggle, &QPushButton::clicked, this, [details, toggle] {
            details->setVisible(!details->isVisible());
            // The caption is chosen from the state after the change, so it names what the next
            // click does.
            toggle->setText(details->isVisible() ? QStringLiteral("Hide details") : QStringLiteral("Show more details"));
        });
        body->addWidget(toggle);
        body->addWidget(details);
    }

    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    const QString address = QString::fromLatin1(kSupportAddress);
    // One arg call fills both places, the link target and the visible address.
    auto *footer = new QLabel(QStringLiteral("Questions? Write to <a href=\"mailto:%1\">%1</a>").arg(address));
    footer->setObjectName(QStringLiteral("supportFooter"));
    footer->setOpenExternalLinks(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(box);
    layout->addWidget(line);
    layout->addWidget(footer);
    // Must come after the last widget is added: it subtracts the scroll area's hint from that of
    // the whole dialog.
    fitToScreen(content, scroll, iconSize);
}

void TaskDialog::fitToScreen(QWidget *content, QScrollArea *scroll, int iconSize)
{
    const QRect available = availableScreen(parentWidget());
    // A readable line: at most about 600 pixels of text, less on a narrow screen.
    const int frame = 2 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin) + iconSize + 24;
    // With a 32 pixel icon and margins of 9, frame is 74: a screen 1920 wide gives 600, one 500
    // wide gives 386. The lower bound of 160 also keeps a negative difference out.
    const int textWidth = std::clamp(available.width() - frame - 40, 160, kReadableTextWidth);
    // Short text still gets 320 pixels, so a hint of 200 becomes 320. Where textWidth itself is
    // below 320 it takes that place, so the lower bound cannot exceed the upper one.
    const int contentWidth = std::max(std::min(content->sizeHint().width(), textWidth), std::min(320, textWidth));
    content->setFixedWidth(contentWidth);
    // Room for the vertical scroll bar, which would otherwise cover the ends of the lines.
    scroll->setMinimumWidth(contentWidth + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // As tall as the text, up to what the screen leaves beside the buttons,
    // the footer and the title bar.
    const int rest = sizeHint().height() - scroll->sizeHint().height() + kTitleBarAllowance;
    // Wrapped labels grow taller as they get narrower, so the height is asked for the width just
    // fixed.
    const int wanted = content->layout()->hasHeightForWidth() ? content->layout()->heightForWidth(contentWidth)
                                                                : content->sizeHint().height();
    // With 1040 pixels available and a rest of 168, text 500 high gets 500, while text 2000 high
    // gets 872 and scrolls. The outer max keeps the minimum from going negative on a very low
    // screen.
    scroll->setMinimumHeight(std::max(0, std::min(wanted, available.height() - rest)));
    // Holds for later growth too, such as the user enlarging the dialog.
    setMaximumHeight(available.height() - kTitleBarAllowance);
}

// m_watch is the context object of the connection: when it is destroyed with this object the
// connection goes too, so the handler cannot run on a dead this.
TaskDialogs::TaskDialogs(HelpService *help) : m_help(help), m_watch(std::make_unique<QObject>())
{
    if (qApp) {
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, m_watch.get(), [this] {
            QWidget *active = QApplication::activeWindow();
            // Modal dialogs, splash windows, popups and tooltips are passed over because they are
            // short-lived. When the whole program loses the focus there is no active window, and
            // the previous one is kept.
            if (active && !active->isModal() && active->windowType() != Qt::SplashScreen &&
                active->windowType() != Qt::Popup && active->windowType() != Qt::ToolTip)
                m_lastActive = active;
        });
    }
}

TaskDialogs::~TaskDialogs() = default;

// Returns the previous asker so the caller can put it back afterwards. Null, or an object that is
// no widget, clears the asker.
QObject *TaskDialogs::askFor(QObject *window)
{
    QObject *before = m_asker.data();
    m_asker = qobject_cast<QWidget *>(window);
    return before;
}

// Tries the asker, the active window, the last active one and the owner, in that order. The first
// three must be visible; the owner is returned unchecked and may be null, which gives a dialog
// without a parent.
QWidget *TaskDialogs::parentWindow() const
{
    // A window that said the questions are its own keeps them, even when
    // another window is active as they come (a send that ends later).
    if (m_asker && m_asker->isVisible())
        return m_asker;
    // A question belongs to the window the user is working in (the label
    // window, the address book): parented to the main window, it would
    // bring that window to the front over the one that asked.
    QWidget *active = QApplication::activeWindow();
    // An active modal dialog is accepted here, though m_lastActive skips it, so a question raised
    // from a dialog opens above that dialog.
    if (active && active->isVisible() && active->windowType() != Qt::SplashScreen)
        return active;
    if (!active && m_lastActive && m_lastActive->isVisible())
        return m_lastActive;
    return m_owner;
}

// The hook comes before parentWindow because it may close a window, which must not then be picked
// as the parent.
DialogAnswer TaskDialogs::show(const DialogRequest &request)
{
    beforeShowing();
    if (request.style == DialogStyle::Plain) {
        if (const std::optional<DialogAnswer> answer = showPlain(request, parentWindow()))
            return *answer;
    }
    TaskDialog dialog(request, m_help, parentWindow());
    dialog.exec();
    return dialog.answer();
}

} // namespace envelopia

namespace envelopia {

bool TaskDialogs::confirmPrint(PrintCanvas &canvas)
{
    beforeShowing();
    // Only a real printer has choices to make; a PDF file goes as it is.
    auto *printer = dynamic_cast<PrinterPrintCanvas *>(&canvas);
    if (!printer)
        return true;
    // The dialog works on the canvas's own QPrinter, so the accepted choices are already in place
    // for the job.
    QPrintDialog dialog(&printer->printer(), parentWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The job puts its own copy count on the printer: it takes the chosen one.
    canvas.setCopies(printer->printer().copyCount());
    return true;
}

std::optional<TFontSpec> TaskDialogs::chooseFont(const TFontSpec &font)
{
    beforeShowing();
    QFont preset = QtPrintCanvas::qtFont(CanvasFont{font.Name, font.Size, font.Style, {}, 0});
    bool ok = false;
    // On cancel getFont returns the preset, so ok alone tells a cancel from an unchanged choice.
    const QFont chosen = QFontDialog::getFont(&ok, preset, parentWindow(), QStringLiteral("Font"));
    if (!ok)
        return std::nullopt;
    // Starts from the given font, so fields not set below keep their values.
    TFontSpec result = font;
    result.Name = fittedToSlot(chosen.family(), TFontSpec::NameCapacity, TextForm::MarkedSlot);
    result.Size = qint16(chosen.pointSize());
    result.Style = quint8((chosen.bold() ? TFontSpec::Bold : 0) | (chosen.italic() ? TFontSpec::Italic : 0)
                          | (chosen.underline() ? TFontSpec::Underline : 0)
                          | (chosen.strikeOut() ? TFontSpec::StrikeOut : 0));
    return result;
}

QString TaskDialogs::chooseFile(const FileChoice &choice)
{
    beforeShowing();
    QFileDialog dialog(parentWindow(), choice.title, choice.folder, choice.filter);
    dialog.setAcceptMode(choice.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // chooseFolder wins over save. AnyFile lets a name be typed that does not exist yet;
    // ExistingFile does not.
    dialog.setFileMode(choice.chooseFolder ? QFileDialog::Directory
                                     : choice.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(choice.defaultSuffix);
    // Qt's option is the negative of the request's flag.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !choice.confirmOverwrite);
    if (!choice.fileName.isEmpty())
        dialog.selectFile(choice.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// Cancel gives an empty optional, while an accepted empty field gives an optional holding an empty
// string.
std::optional<QString> TaskDialogs::askText(const QString &title, const QString &prompt, const QString &initial,
                                            const QString &accepted)
{
    beforeShowing();
    QInputDialog dialog(parentWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    if (!accepted.isEmpty()) {
        if (auto *field = dialog.findChild<QLineEdit *>()) {
            // accepted describes one character, and the star allows any number of them: "[0-9]"
            // becomes "[0-9]*", which an empty field also matches.
            const QRegularExpression only(accepted + u'*');
            // The field is the validator's parent and deletes it.
            field->setValidator(new QRegularExpressionValidator(only, field));
        }
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace envelopia
