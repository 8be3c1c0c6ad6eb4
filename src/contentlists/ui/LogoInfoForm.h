#pragma once
// TLogoInfoForm ("Logo Information"): the chosen logo at thumbnail size and
// how to resize it, with "Show this each time".
#include "platform/ui/GradientDialog.h"

#include <QImage>

class QCheckBox;
class QLabel;

namespace envelopia {

struct AppContext;

class TLogoInfoForm : public GradientDialog {
    Q_OBJECT
public:
    TLogoInfoForm(AppContext &context, const QString &path, const QImage &picture, QWidget *parent = nullptr);

    QCheckBox *showEachTime() const { return m_showEachTime; }
    QLabel *picture() const { return m_picture; }

protected:
    void done(int result) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    AppContext &m_context;
    QLabel *m_picture;
    QCheckBox *m_showEachTime;
};

} // namespace envelopia
