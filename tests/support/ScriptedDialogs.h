#pragma once
// Answers the program's questions from a script and keeps every request, so
// tests can check what the user would have been asked.
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/PrintCanvas.h"
#include "support/QtValuePrinting.h"

#include <QList>
#include <deque>
#include <utility>

namespace envelopia::test {

class ScriptedDialogs : public Dialogs {
public:
    // Answers given in order; once they run out, every request is closed.
    void answerWith(std::initializer_list<DialogAnswer> answers)
    {
        m_answers.insert(m_answers.end(), answers);
    }
    DialogAnswer show(const DialogRequest &request) override
    {
        requests.append(request);
        if (m_answers.empty())
            return DialogAnswer::Closed;
        const DialogAnswer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    bool confirmPrint(PrintCanvas &canvas) override
    {
        ++printDialogs;
        // The copies a user would choose in the print dialog.
        if (printAnswer && copiesChosen > 0)
            canvas.setCopies(copiesChosen);
        return printAnswer;
    }
    std::optional<TFontSpec> chooseFont(const TFontSpec &font) override
    {
        fontsAsked.append(font);
        return fontAnswer;
    }

    QString chooseFile(const FileChoice &choice) override
    {
        filesAsked.append(choice);
        return files.isEmpty() ? QString() : files.takeFirst();
    }

    QObject *askFor(QObject *window) override { return std::exchange(asker, window); }
    QObject *asker = nullptr; // the window the questions belong to

    std::optional<QString> askText(const QString &, const QString &prompt, const QString &initial,
                                   const QString &accepted) override
    {
        textsAsked.append(prompt);
        textsOffered.append(initial);
        textsAccepted.append(accepted);
        return textAnswers.isEmpty() ? std::nullopt : std::optional<QString>(textAnswers.takeFirst());
    }

    // Every request as "heading/text", in order.
    QStringList messages() const
    {
        QStringList out;
        for (const DialogRequest &r : requests)
            out << r.heading + u'/' + r.text;
        return out;
    }

    QList<DialogRequest> requests;
    QStringList textAnswers;
    QStringList textsAsked;
    QStringList textsOffered;  // the pre-filled texts
    QStringList textsAccepted; // the character classes the fields took
    QStringList files; // answers of the file dialogs, in order
    QList<FileChoice> filesAsked;
    bool printAnswer = true;
    int printDialogs = 0;
    int copiesChosen = 0; // 0: the print dialog leaves the copies as they are
    std::optional<TFontSpec> fontAnswer;
    QList<TFontSpec> fontsAsked;

private:
    std::deque<DialogAnswer> m_answers;
};

class RecordingHelp : public HelpService {
public:
    void showTopic(int topic) override { topics.append(topic); }
    void showContents() override { topics.append(0); }
    void closeAll() override {}
    QList<int> topics;
};

} // namespace envelopia::test
