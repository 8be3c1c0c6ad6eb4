/*
 * Puts the content into a frameless scroll area, which takes ownership of it and is named after
 * it, so the content's object name must be set before.
 */
#include "platform/ui/ScrollingContent.h"

#include <QScrollArea>

namespace envelopia {

QWidget *scrollingContent(QWidget *content)
{
    auto *area = new QScrollArea;
    area->setObjectName(content->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    return area;
}

} // namespace envelopia
