#pragma once
// The main window's label commands: the label sheet definition, the label
// text margins, the fonts window, and the outlined test sheet. They live
// with the labels and are connected to the main window where both are
// known (the program's start, or a test).
#include "labels/ui/NewLabelForm.h"

#include <QObject>
#include <QPointer>

namespace envelopia {

struct AppContext;
class TMainForm;

class LabelWindows : public QObject {
    Q_OBJECT
public:
    LabelWindows(TMainForm &mainForm, AppContext &context);
    // The label window goes with the main window.
    ~LabelWindows() override;

    // " Labels": the open label window to the front, or the type chooser and
    // a new window of the chosen type. There is at most one.
    void OpenLabelsClick();
    TNewLabelForm *labelWindow() const { return m_window; }
    // "Configure new label Sheet".
    void ConfigureSheetClick();
    // "Adjust Label Text": the question, then the text-margin window.
    void AdjustLabelTextClick();
    // "Fonts".
    void FontsClick();
    // Every label of the type's sheet outlined, on plain paper.
    void printOutlines(int type);

private:
    TMainForm &m_main;
    AppContext &m_context;
    QPointer<TNewLabelForm> m_window;
};

} // namespace envelopia
