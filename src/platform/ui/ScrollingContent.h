#pragma once
// A window's controls in a scroll area without a frame: on a screen smaller
// than the controls need, the window fits the screen and its content scrolls
// instead of running off the screen's edge.
class QWidget;

namespace envelopia {

QWidget *scrollingContent(QWidget *content);

} // namespace envelopia
