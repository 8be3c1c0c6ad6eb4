/*
 * Lets the user turn the envelope text by 180 degrees or shift it, writing each click straight to
 * FeedSettings. The dialog keeps no copy of the values: showSettings() reads them back from
 * FeedSettings when the form opens and after a reset. Closing therefore has nothing to save or
 * undo.
 */
#include "printsetup/ui/CorrectionForm.h"

#include "platform/HelpService.h"
#include "platform/ReportErrors.h"
#include "platform/ui/PlacedWindow.h"
#include "printsetup/FeedSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace envelopia {
namespace {

// The label is made without a parent; it gets one when its grid is added to the dialog's layout.
QLabel *explanation(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

TCorrectionForm::TCorrectionForm(FeedSettings &feed, Dialogs &dialogs, HelpService &help, QWidget *parent)
    : GradientDialog(parent), m_feed(feed), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("CorrectionForm"));
    setWindowTitle(QStringLiteral("Envelope  Feed Adjustments"));

    m_rotate = new QCheckBox;
    m_rotate->setObjectName(QStringLiteral("cbRotate180"));
    static const char *const kNames[3] = {"rbNoShift", "rbShiftRight", "rbShiftLeft"};
    // The texts name the symptom and the object names the cure, so text too far to the left goes
    // with "rbShiftRight". Both arrays share the index that becomes the button's id.
    static const char *const kTexts[3] = {
        "Check this button if text prints normally.",
        "If all the envelope text is much too far to the left, check this button",
        "If all the envelope text is much too far to the right, check this button"};

    auto *grid = new QGridLayout;
    grid->addWidget(m_rotate, 0, 0, Qt::AlignTop);
    grid->addWidget(explanation(QStringLiteral("If the return address prints on the bottom, instead of the top, you "
                                               "can either turn the envelope around, or check this box.")),
                    0, 1);
    grid->setColumnStretch(1, 1);
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_shift[i] = new QRadioButton;
        m_shift[i]->setObjectName(QString::fromLatin1(kNames[i]));
        // The id is the shift value itself: idClicked passes 0, 1 or 2 on to setShiftEnvelope(),
        // and showSettings() compares against the same numbers. Reordering the buttons would
        // change the meaning of stored settings.
        group->addButton(m_shift[i], i);
        grid->addWidget(m_shift[i], i + 1, 0, Qt::AlignTop);
        grid->addWidget(explanation(QString::fromLatin1(kTexts[i])), i + 1, 1);
    }
    // clicked and idClicked answer the user but not setChecked(), so showSettings() can update the
    // controls without storing the values again.
    connect(m_rotate, &QCheckBox::clicked, this,
            [this](bool on) { reportFileErrors(m_dialogs, [&] { m_feed.setRotate180(on); }); });
    connect(group, &QButtonGroup::idClicked, this,
            [this](int shift) { reportFileErrors(m_dialogs, [&] { m_feed.setShiftEnvelope(shift); }); });

    auto *reset = new QPushButton(QStringLiteral(" &Reset to Defaults "));
    connect(reset, &QPushButton::clicked, this, [this] {
        reportFileErrors(m_dialogs, [&] { m_feed.resetAdjustments(); });
        // Read back from the settings, so the controls show what is in force after the reset.
        showSettings();
    });
    auto *helpButton = new QPushButton(QStringLiteral("&Help"));
    // Captured by reference, so the help service must outlive the dialog.
    connect(helpButton, &QPushButton::clicked, this, [&help] { help.showTopic(44); });
    auto *close = new QPushButton(QStringLiteral(" &Close "));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(reset);
    buttons->addStretch();
    buttons->addWidget(helpButton);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resizeForFont(*this, {520, 300});
    showSettings();
}

void TCorrectionForm::showSettings()
{
    m_rotate->setChecked(m_feed.rotate180());
    const int shift = m_feed.shiftEnvelope();
    QButtonGroup *group = m_shift[0]->group();
    // An exclusive group does not let its checked button be unchecked, so exclusiveness is lifted
    // while the three are set. A stored shift of 2 checks only the last button; a value outside 0
    // to 2 leaves all three unchecked.
    group->setExclusive(false);
    for (int i = 0; i < 3; ++i)
        m_shift[i]->setChecked(i == shift);
    group->setExclusive(true);
}

} // namespace envelopia
