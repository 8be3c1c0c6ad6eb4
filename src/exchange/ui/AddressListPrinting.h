#pragma once
// The address book window's list printing that belongs to the address
// exchange: a hand-picked list on envelopes, and the paper listing of the
// whole book. Connected to the window where both are known (the program's
// start, or a test).
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

namespace envelopia {

struct AppContext;
class PrintCanvas;
class TNoDBFform;

class AddressListPrinting : public QObject {
    Q_OBJECT
public:
    using PrintEnvelopes = std::function<void(const QList<QStringList> &addresses)>;

    // `printEnvelopes` prints one envelope per address (the main window's
    // batch, offering the feed window when none is chosen); `previewEnvelopes`
    // shows them first; `canvas` is the printer the listing goes to.
    AddressListPrinting(TNoDBFform &book, AppContext &context, PrintCanvas &canvas, PrintEnvelopes printEnvelopes,
                        PrintEnvelopes previewEnvelopes = {});

    void PrintEditedListClick();
    void PreviewEditedListClick();
    void PrintAllDataClick();

private:
    TNoDBFform &m_book;
    AppContext &m_context;
    PrintCanvas &m_canvas;
    PrintEnvelopes m_printEnvelopes;
    PrintEnvelopes m_previewEnvelopes;
};

} // namespace envelopia
