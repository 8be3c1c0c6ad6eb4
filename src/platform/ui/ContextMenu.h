#pragma once
// A pop-up menu that a right click on its owner opens where the pointer is.
class QMenu;
class QWidget;

namespace envelopia {

QMenu *contextMenuOf(QWidget *owner, const char *name);

} // namespace envelopia
