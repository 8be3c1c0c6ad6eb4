/*
 * Builds the window on the first call of form(), so that a test can put files in data or script
 * the dialogs before that, and collects the print jobs in fields the test reads afterwards.
 */
#pragma once
// A letter window on a temporary data folder, with scripted dialogs and
// printers that write PDF files.
#include "letterwriter/ui/MemoEditor.h"
#include "letterwriter/ui/MemoForm.h"
#include "platform/QtPrintCanvas.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace envelopia::test {

class MemoFixture : public ::testing::Test {
protected:
    // m_form does not own the window, so it is deleted here, while the fields its callbacks reach
    // through this still exist. It is null when no window was made or a closed one is already
    // gone.
    void TearDown() override
    {
        if (m_form) {
            m_form->setAttribute(Qt::WA_DeleteOnClose, false);
            delete m_form.data();
        }
    }

    MemoContext context()
    {
        return MemoContext{dialogs, help, data.path(),
                           [this](const QString &printer) -> std::unique_ptr<PrintCanvas> {
                               // Jobs count from 1, so the first writes printed-1.pdf; printed
                               // names the latest one.
                               printed = data.path(QStringLiteral("printed-%1.pdf").arg(++printJobs));
                               printersUsed << printer;
                               return std::make_unique<PdfPrintCanvas>(printed, 300);
                           },
                           96, [this] { return installedPrinters; }};
    }

    MemoForm &form()
    {
        if (!m_form)
            m_form = new MemoForm(context());
        return *m_form;
    }

    QTextDocument &document() { return *form().editor().document(); }

    TempFolder data;
    ScriptedDialogs dialogs;
    RecordingHelp help;
    QString printed;
    int printJobs = 0;
    QStringList printersUsed; // the printer each job was opened for; empty is the default
    QStringList installedPrinters = {QStringLiteral("Office Laser"), QStringLiteral("Fax Modem")};

private:
    QPointer<MemoForm> m_form;
};

} // namespace envelopia::test
