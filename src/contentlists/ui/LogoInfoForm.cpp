/*
 * Builds a small dialog that previews a chosen logo, explains how to resize it and asks whether to
 * appear again. The constructor lays out the widgets, resizeEvent keeps the picture centred, and
 * done stores the check box in both the shared settings and the configuration file.
 */
#include "contentlists/ui/LogoInfoForm.h"

#include "contentlists/LogoFiles.h"
#include "core/AppContext.h"
#include "platform/HelpService.h"
#include "platform/ReportErrors.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace envelopia {

TLogoInfoForm::TLogoInfoForm(AppContext &context, const QString &path, const QImage &picture, QWidget *parent)
    : GradientDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("LogoInfoForm"));
    setWindowTitle(QStringLiteral("Logo Information"));
    auto *menus = new QMenuBar(this);
    connect(menus->addAction(QStringLiteral("&Help")), &QAction::triggered, this,
            [this] { m_context.help.showTopic(53); });

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(new QLabel(path));
    // The picture sits in a panel of its thumbnail size, centred by hand.
    auto *holder = new QWidget;
    // The holder has no layout and so no size hint; without this minimum the outer layout could
    // give the picture no height.
    holder->setMinimumHeight(52);
    m_picture = new QLabel(holder);
    m_picture->setObjectName(QStringLiteral("pnlLogo"));
    const QSize size = logoThumbnailSize(picture.size());
    m_picture->setFixedSize(size);
    // The pixmap keeps its full size and is stretched to the label's fixed size when drawn.
    m_picture->setScaledContents(true);
    m_picture->setPixmap(QPixmap::fromImage(picture));
    layout->addWidget(holder);
    layout->addWidget(new QLabel(QStringLiteral("You may resize the logo after it is placed on an envelope or label.")));
    layout->addWidget(new QLabel(
        QStringLiteral("Just position the cursor on the logo, click the right mouse button and select Resize from the popup menu")));
    m_showEachTime = new QCheckBox(QStringLiteral("Show this each time"));
    m_showEachTime->setChecked(true);
    layout->addWidget(m_showEachTime);
    auto *ok = new QPushButton(QStringLiteral(" &Ok "));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok);
}

// Half the spare width goes to the left of the picture: a holder 400 wide and a picture 80 wide
// give left = 160.
void TLogoInfoForm::resizeEvent(QResizeEvent *event)
{
    GradientDialog::resizeEvent(event);
    const int left = int(std::lround((m_picture->parentWidget()->width() - m_picture->width()) * 0.5));
    m_picture->move(left, 0);
}

// QDialog's accept and reject both end here, so the check box is stored after a cancel as well as
// after Ok.
void TLogoInfoForm::done(int result)
{
    const bool show = m_showEachTime->isChecked();
    // Set before the file is written, so the running program follows the choice whatever becomes
    // of the write.
    m_context.settings.setFlag(ConfigFlag::ShowLogoInfo, show);
    reportFileErrors(m_context.dialogs, [&] { m_context.config.writeFlag(ConfigFlag::ShowLogoInfo, show); });
    GradientDialog::done(result);
}

} // namespace envelopia
