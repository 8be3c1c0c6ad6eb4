#pragma once
// "From catalogue": the catalogue's sheets with a search box (brand, code,
// description, paper), a drawing of the chosen sheet and its label size in
// the window's unit. Choosing only hands the sheet back; the definition
// window fills its fields and saves nothing until " &Save ".
#include "labels/SheetCatalogue.h"
#include "platform/ui/GradientDialog.h"

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;

namespace envelopia {

class SheetPreview;

class TSheetChooserForm : public GradientDialog {
    Q_OBJECT
public:
    TSheetChooserForm(const SheetCatalogue &catalogue, bool millimetres, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QListWidget *results() const { return m_results; }
    QString sizeText() const;
    // The sheet of the selected row once the user chose it.
    std::optional<SheetEntry> chosen() const { return m_chosen; }
    void ChooseClick();

private:
    void refill();
    void showSelected();

    const SheetCatalogue &m_catalogue;
    bool m_millimetres;
    QList<SheetEntry> m_shown;
    std::optional<SheetEntry> m_chosen;
    QLineEdit *m_search;
    QListWidget *m_results;
    SheetPreview *m_preview;
    QLabel *m_size;
    QLabel *m_count;
};

} // namespace envelopia
