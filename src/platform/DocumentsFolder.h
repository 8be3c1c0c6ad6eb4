#pragma once
#include <QString>

namespace envelopia {

struct DocumentsFolderQuery {
    QString path;
    bool ok = false;
};

// The user's documents folder as the desktop names it (XDG user folders);
// the folder is not created by the query.
DocumentsFolderQuery queryDocumentsFolder();

} // namespace envelopia

namespace envelopia {

// Makes sure the home folder is known before any folder is worked out:
// with HOME unset (or empty) the password database's home folder is taken
// into HOME. Returns why there is none, or an empty text.
QString ensureHomeFolder();

} // namespace envelopia
