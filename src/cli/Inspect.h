#pragma once
// "envelopia --inspect FILE": the records of a data file as JSON, for users
// and support to see what a file holds.
#include <QJsonDocument>
#include <QString>
#include <optional>

namespace envelopia {

struct InspectResult {
    std::optional<QJsonDocument> document;
    QString error; // set when the file cannot be read or is of no known kind
};

InspectResult inspectFile(const QString &path);

} // namespace envelopia
