#pragma once
// TCorrectionForm: the two feed adjustments, each stored the moment it is
// clicked.
#include "platform/ui/GradientDialog.h"

class QCheckBox;
class QRadioButton;

namespace envelopia {

class Dialogs;
class FeedSettings;
class HelpService;

class TCorrectionForm : public GradientDialog {
    Q_OBJECT
public:
    TCorrectionForm(FeedSettings &feed, Dialogs &dialogs, HelpService &help, QWidget *parent = nullptr);

private:
    void showSettings();

    FeedSettings &m_feed;
    Dialogs &m_dialogs;
    QCheckBox *m_rotate;
    QRadioButton *m_shift[3];
};

} // namespace envelopia
