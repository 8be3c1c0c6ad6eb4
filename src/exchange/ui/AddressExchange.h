#pragma once
// The address book window's exchange commands that belong to the address
// exchange (the import and export windows). Connected to the window where both are
// known (the program's start, or a test).
#include <QObject>

namespace envelopia {

struct AppContext;
class TNoDBFform;

class AddressExchange : public QObject {
    Q_OBJECT
public:
    AddressExchange(TNoDBFform &book, AppContext &context);

    void ImportClick();
    void ExportClick();

private:
    TNoDBFform &m_book;
    AppContext &m_context;
};

} // namespace envelopia
