#pragma once
// TMainForm: the program's main window and its only permanent window. It
// reads the configuration when it is made, restores its placement when it is
// first shown and runs the shut-down steps when it closes.
#include <QMainWindow>

namespace envelopia {

struct AppContext;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(AppContext &context, QWidget *parent = nullptr);
    ~TMainForm() override;

    // The product name in capitals; the book name is added after it.
    static QString baseCaption() { return QStringLiteral("ENVELOPIA"); }
    void refreshCaption();

signals:
    // Once, when the window first shows (the splash window closes then).
    void firstShown();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void applyStartPlacement();
    void restorePlacement();
    void savePlacement();

    AppContext &m_context;
    bool m_shown = false;
};

} // namespace envelopia
