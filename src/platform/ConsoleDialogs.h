#pragma once
// The dialogs of a command run without windows: every message goes to the
// error stream, and no question is agreed to (nobody is there to answer).
#include "platform/Dialogs.h"

#include <QTextStream>

namespace envelopia {

class ConsoleDialogs : public Dialogs {
public:
    explicit ConsoleDialogs(QTextStream &err) : m_err(err) {}
    DialogAnswer show(const DialogRequest &request) override
    {
        m_err << "envelopia: " << normalizeLineBreaks(plainBoxText(request.heading, request.text)).trimmed()
              << Qt::endl;
        return request.buttons == DialogButtons::Ok || request.buttons == DialogButtons::OkHelp ? DialogAnswer::Ok
                                                                                                : DialogAnswer::Closed;
    }
    bool confirmPrint(PrintCanvas &) override { return true; }
    std::optional<TFontSpec> chooseFont(const TFontSpec &) override { return std::nullopt; }
    QString chooseFile(const FileChoice &) override { return {}; }
    std::optional<QString> askText(const QString &, const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }

private:
    QTextStream &m_err;
};

} // namespace envelopia
