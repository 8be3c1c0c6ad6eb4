#pragma once
// The one seam through which every question and message passes. Windows
// ask through it; tests answer through it without a screen.
#include "common/FontSpec.h"

#include <QObject>
#include <QString>
#include <optional>

namespace envelopia {

class PrintCanvas;

enum class DialogIcon { Information, Question, Warning };
// UsePrinterSettings: "Use Printer settings" (answers Yes), "Don't Use
// printer settings" (No) and "Help".
enum class DialogButtons { Ok, OkHelp, YesNo, YesNoCancel, YesCancel, OkCancel, UsePrinterSettings };
enum class DialogAnswer { Ok, Yes, No, Cancel, Help, Closed };

// The shared message dialog (heading, text, icon, buttons, support footer)
// or, for the few places that use it, the platform's plain message box.
enum class DialogStyle { Shared, Plain };

struct DialogRequest {
    QString heading;
    QString text;
    DialogIcon icon = DialogIcon::Information;
    DialogButtons buttons = DialogButtons::Ok;
    DialogStyle style = DialogStyle::Shared;
    int helpTopic = 0; // opened by the Help button
    QString details = QString(); // shown under "Show more details" when not empty
};

// Only Yes and OK agree; every other answer, closing the box included,
// abandons the command.
constexpr bool isAgreement(DialogAnswer answer)
{
    return answer == DialogAnswer::Yes || answer == DialogAnswer::Ok;
}

// The text of the plain box that stands in for the shared dialog when that
// cannot be shown in full: heading, two line breaks, text.
QString plainBoxText(const QString &heading, const QString &text);

// Message texts carry "\r", "\r\n" or "\n\r" as line breaks; shown, each is
// one line break.
QString normalizeLineBreaks(QString text);

// An open or save file dialog.
struct FileChoice {
    QString title;
    QString filter;        // "Address Files (*.ADD)"
    QString folder;        // where it starts
    QString fileName;      // pre-filled name
    QString defaultSuffix; // "ADD"
    bool save = false;
    bool chooseFolder = false; // a folder is chosen, not a file
    bool confirmOverwrite = true; // a save dialog asks before an existing file is chosen
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual DialogAnswer show(const DialogRequest &request) = 0;
    // The window whose questions these are until another is named (nothing:
    // the window the user works in); the one named before is returned, so a
    // window closing can give the questions back.
    virtual QObject *askFor(QObject *window)
    {
        Q_UNUSED(window);
        return nullptr;
    }
    // The system print dialog for the canvas's printer; true to print.
    virtual bool confirmPrint(PrintCanvas &canvas) = 0;
    // The font dialog preset with a font; nothing when cancelled.
    virtual std::optional<TFontSpec> chooseFont(const TFontSpec &font) = 0;
    // The chosen file's path; empty when cancelled.
    virtual QString chooseFile(const FileChoice &choice) = 0;
    // A line of text asked for; nothing when cancelled. `accepted`, when
    // given, is the character class (a regular expression such as "[A-Z]")
    // of the only characters the field takes.
    virtual std::optional<QString> askText(const QString &title, const QString &prompt, const QString &initial,
                                           const QString &accepted = QString()) = 0;

    // An information message with OK.
    void inform(const QString &heading, const QString &text);
    // A question; true only when the answer agrees.
    bool confirm(const QString &heading, const QString &text, DialogButtons buttons);
    // "File exists" with Yes and Cancel: true to overwrite.
    bool confirmOverwrite(const QString &text);
};

// The support address shown in the footer of the shared message dialog.
inline constexpr char kSupportAddress[] = "support@envelopia.example.org";

} // namespace envelopia
