#include "platform/DocumentsFolder.h"

#include <QStandardPaths>

namespace envelopia {

DocumentsFolderQuery queryDocumentsFolder()
{
    DocumentsFolderQuery query;
    query.path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    query.ok = !query.path.isEmpty();
    return query;
}

} // namespace envelopia
