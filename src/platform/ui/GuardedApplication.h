#pragma once
// The program's application object: an exception that no command caught is
// the last thing that may end the program. It is logged and shown, and the
// event loop goes on with the next event.
#include <QApplication>
#include <functional>

namespace envelopia {

class GuardedApplication : public QApplication {
public:
    using Report = std::function<void(const QString &message)>;

    GuardedApplication(int &argc, char **argv);

    // Shows what went wrong; without one the message is only logged.
    void setReport(Report report) { m_report = std::move(report); }

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void reportUncaught(const QString &message);

    Report m_report;
    bool m_reporting = false;
};

} // namespace envelopia
