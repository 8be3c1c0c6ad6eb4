/*
 * Takes a path picked from the search results through a chain of checks, each ending in its own
 * message and false, and only then hands it to the document. The order matters: the signature test
 * expects an ordinary, existing file, and the program-folder question concerns the book that is
 * current after loading.
 */
#include "addressbook/FoundBookOpening.h"

#include "addressbook/AddressBookDocument.h"
#include "addressbook/AddressBookFile.h"
#include "core/AppContext.h"
#include "core/FileHelpers.h"
#include "platform/Dialogs.h"

#include <QFileInfo>

namespace envelopia {

bool openFoundBook(AppContext &context, AddressBookDocument &document, const QString &path)
{
    Dialogs &dialogs = context.dialogs;
    // The placeholder line of an empty result list can arrive here as if it were a path, so it
    // counts as no selection.
    if (path.isEmpty() || path == QLatin1String(kNoMatchingFiles)) {
        dialogs.show({QString(), QStringLiteral(" No Address Book file selected"), DialogIcon::Information,
                      DialogButtons::Ok, DialogStyle::Plain});
        return false;
    }
    if (!QFileInfo::exists(path)) {
        dialogs.inform(QStringLiteral("File doesn't exist"), path + QStringLiteral(" doesn't exist"));
        return false;
    }
    // A folder named like a book, a file of a few bytes or another
    // program's file is refused before the current book is touched.
    if (!QFileInfo(path).isFile() || !fileHasAddressBookSignature(path)) {
        dialogs.inform(QStringLiteral("Invalid file"),
                       path + QStringLiteral("\n is corrupted or not an Envelopia Address Book"));
        return false;
    }
    // An empty result means success. A failure is told, and the book is still opened.
    if (const QString error = ClearReadOnly(path); !error.isEmpty())
        dialogs.inform(QStringLiteral("Error"), QStringLiteral("Error Copying File: ") + error);
    document.openOrKeep(path);
    // The question is asked only when the folder test holds; declining it skips the copy and still
    // returns true.
    if (document.inWriteProtectedProgramFolder()
        && dialogs.confirm(QStringLiteral(" File in Program Folder tree"),
                           QStringLiteral("This address book file is in your Program Files folder tree.\n Windows "
                                          "Vista may not allow you to save or edit files in the program folder "
                                          "tree.\n\nDo you want to copy the file to your Documents folder so you "
                                          "can save changes?"),
                           DialogButtons::YesCancel))
        document.copyToDataFolder();
    return true;
}

} // namespace envelopia
