/*
 * Picks the text form a book is written in and tells the user when that is the Unicode form.
 * bookForm works the form out from the captions and records; tellOnceAboutUnicodeBooks is handed a
 * form and shows the notice only while the settings flag is clear.
 */
#include "addressbook/UnicodeBookNotice.h"

#include "addressbook/SortList.h"
#include "core/AppContext.h"
#include "platform/Dialogs.h"
#include "platform/ReportErrors.h"

namespace envelopia {

QString unicodeBookNoticeHeading()
{
    return QStringLiteral("Names in other scripts");
}

QString unicodeBookNotice()
{
    return QStringLiteral("This address book holds letters beyond Western European text (such as Ł, ř, Greek or "
                          "Cyrillic). Envelopia keeps them by saving the book in its Unicode form.\n\nOlder versions "
                          "of Envelopia show the text of such a book wrongly. Books with Western European text only "
                          "stay as they were.\n\nThis is said only once.");
}

TextForm bookForm(const TSortList &list, const AddressCaptions &captions)
{
    // One caption outside the narrow form decides without a walk over the records; a return file
    // is judged by its records alone.
    if (!list.isReturnFile() && addressFileForm({}, captions.list()) == TextForm::WideUtf8)
        return TextForm::WideUtf8;
    // The first record that does not fit ends the walk, and an empty list ends up as Cp1252.
    for (qsizetype i = 0; i < list.count(); ++i) {
        if (!list.record(i).fitsCp1252())
            return TextForm::WideUtf8;
    }
    return TextForm::Cp1252;
}

void tellOnceAboutUnicodeBooks(AppContext &context, TextForm form)
{
    if (form != TextForm::WideUtf8 || context.settings.unicodeNoticeShown)
        return;
    // Set before the dialog opens, so a call made while it is up shows no second notice.
    context.settings.unicodeNoticeShown = true;
    context.dialogs.show({unicodeBookNoticeHeading(), unicodeBookNotice(), DialogIcon::Information, DialogButtons::Ok});
    reportFileErrors(context.dialogs, [&] { context.config.writeUnicodeNoticeShown(); });
}

} // namespace envelopia
