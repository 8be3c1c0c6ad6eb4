#pragma once
// TLabelCustomizeForm ("Configure new label Sheet"): a label type's sheet
// defined anew: columns, rows, label size, margins and gaps.
#include "labels/SheetCatalogue.h"
#include "core/ui/LengthWindow.h"

#include <array>
#include <functional>

class QLineEdit;

class QLabel;

namespace envelopia {

struct AppContext;
class LabelData;
class LabelTypeButtons;

class TLabelCustomizeForm : public LengthWindow {
    Q_OBJECT
public:
    // `adjustText` opens the text-margin window; `printOutlines` closes an
    // open label window and prints the type's outlined test sheet.
    TLabelCustomizeForm(AppContext &context, LabelData &labels, std::function<void()> adjustText,
                        std::function<void(int type)> printOutlines, QWidget *parent = nullptr);

    void editType(int type);
    void SaveClick();
    void RevertToDefaultsClick();
    void PrintOutlinesClick();
    // "From catalogue...": a sheet chosen from the catalogue fills the
    // fields; nothing is stored until " &Save ".
    void FromCatalogueClick();
    void fillFromSheet(const SheetEntry &entry);
    // "Add to catalogue...": the fields as they stand, under a name, into the
    // user's own sheets.
    void AddToCatalogueClick();

    LabelTypeButtons *typeButtons() const { return m_buttons; }

    // Escape and the title bar's close: a sheet typed but not saved is
    // saved, dropped, or the window stays, as the user answers.
    void reject() override;

private:
    // The fields differ from the type's stored sheet.
    bool sheetTyped() const;
    void showPaper(int code);
    void showType();
    void convertLengths(bool toMillimetres) override;

    LabelData &m_labels;
    std::function<void()> m_adjustText;
    std::function<void(int)> m_printOutlines;
    int m_type = -1;
    // Read once a window: the type buttons name the sheets they match.
    SheetCatalogue m_catalogue;
    int m_paper = 1; // the paper of the sheet being edited
    QLabel *m_paperCaption = nullptr;
    LabelTypeButtons *m_buttons;
    QLineEdit *m_columns;
    QLineEdit *m_rows;
    std::array<QLineEdit *, 6> m_lengths{};
};

} // namespace envelopia
