/*
 * Delivers events inside a try block, so an exception thrown by a handler becomes a text instead
 * of leaving the event loop. The text is logged first and then handed to the report callback, if
 * one is set.
 */
#include "platform/ui/GuardedApplication.h"

#include "common/FileError.h"

#include <QDebug>
#include <exception>

namespace envelopia {

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const MessageError &error) {
        reportUncaught(error.message());
    } catch (const std::exception &error) {
        reportUncaught(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        reportUncaught(QStringLiteral("An unknown error"));
    }
    // The event counts as not handled.
    return false;
}

void GuardedApplication::reportUncaught(const QString &message)
{
    qCritical().noquote() << "envelopia: a command failed and was stopped:" << message;
    // A failure while the message is up is only logged, never shown twice.
    if (!m_report || m_reporting)
        return;
    // A report that opens a dialog runs a nested event loop, whose events come back through
    // notify(); the flag stops a second report from there.
    m_reporting = true;
    try {
        m_report(message);
    } catch (...) {
        qCritical("envelopia: the failure could not be shown");
    }
    m_reporting = false;
}

} // namespace envelopia
