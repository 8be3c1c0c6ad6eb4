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
