/*
 * Lets the user rename the captions of the five optional fields. The constructor fills one edit
 * box per caption from the caller's AddressCaptions, RevertClick changes the boxes alone, and
 * CloseClick copies them back into that same object, which must therefore outlive the window.
 * Writing the captions to the book is left to the caller.
 */
#include "addressbook/ui/MiscCaptionsForm.h"


#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

TMiscCaptionsForm::TMiscCaptionsForm(AddressCaptions &captions, QWidget *parent)
    : GradientDialog(parent), m_captions(captions)
{
    setObjectName(QStringLiteral("MiscCaptionsForm"));
    setWindowTitle(QStringLiteral("Optional Information Captions"));
    static const char *const kDesign[5] = {"Phone: ", "Fax: ", "Email: ", "Other Phone: ", "Comments: "};
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Defaults")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Optional Information Fields")), 0, 1);
    for (int i = 0; i < 5; ++i) {
        // Row 0 holds the two headings, so field i sits in row i + 1.
        grid->addWidget(new QLabel(QString::fromLatin1(kDesign[i])), i + 1, 0);
        auto *field = new QLineEdit(captions.texts[std::size_t(i)]);
        field->setMaxLength(12); // any script: twelve characters fit the caption's slot in either form
        m_fields[std::size_t(i)] = field;
        grid->addWidget(field, i + 1, 1);
    }
    auto *revert = new QPushButton(QStringLiteral(" &Revert to Defaults "));
    connect(revert, &QPushButton::clicked, this, &TMiscCaptionsForm::RevertClick);
    auto *close = new QPushButton(QStringLiteral(" &Close "));
    connect(close, &QPushButton::clicked, this, &TMiscCaptionsForm::CloseClick);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter the names you want to use for the Optional Data fields")));
    layout->addLayout(grid);
    layout->addWidget(revert);
    layout->addWidget(close);
}

void TMiscCaptionsForm::RevertClick()
{
    // Only the boxes change here; the caller's captions keep their texts until CloseClick.
    const AddressCaptions defaults = AddressCaptions::defaults();
    for (int i = 0; i < 5; ++i)
        m_fields[std::size_t(i)]->setText(defaults.texts[std::size_t(i)]);
}

void TMiscCaptionsForm::CloseClick()
{
    for (int i = 0; i < 5; ++i)
        m_captions.texts[std::size_t(i)] = m_fields[std::size_t(i)]->text().left(AddressCaptions::Capacity);
    // The captions are complete before accept() ends exec(), so the caller can read them at once.
    accept();
}

} // namespace envelopia
