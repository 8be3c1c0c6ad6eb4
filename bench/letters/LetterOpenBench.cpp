// Opening long letters: rich text of 1, 5 and 10 MB (paragraphs of several
// runs, a table now and then) opened in the letter window, and read alone.
//   envelopia_letter_bench --benchmark_filter=BM_OpenLetter
#include "letterwriter/LetterFiles.h"
#include "letterwriter/ui/MemoEditor.h"
#include "letterwriter/ui/MemoForm.h"
#include "platform/PrintCanvas.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/TaskDialog.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

using namespace envelopia;

namespace {

QApplication &app()
{
    static int argc = 1;
    static char name[] = "envelopia_letter_bench";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

QByteArray letterOf(qsizetype bytes)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}{\\colortbl;\\red200\\green0\\blue0;}";
    for (int i = 0; rtf.size() < bytes; ++i) {
        rtf += "\\pard\\sa120 Paragraph " + QByteArray::number(i) + " of the letter with {\\b bold}, {\\i italic} and "
               "{\\cf1 coloured} words in {\\f1 another font}, long enough to wrap on the page once or twice.\\par";
        if (i % 200 == 0)
            rtf += "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Cell one\\cell Cell two\\cell\\row\\pard";
    }
    return rtf + "}";
}

// A letter of `megabytes` written into the folder.
QString letterFile(const QTemporaryDir &dir, qint64 megabytes)
{
    const QString path = dir.filePath(QStringLiteral("letter.rtf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(letterOf(megabytes << 20));
    return path;
}

// Opened as the user opens it: the letter window's own Open, timed until
// the window has shown its first page.
void BM_OpenLetter(benchmark::State &state)
{
    app();
    QTemporaryDir dir;
    const QString path = letterFile(dir, state.range(0));
    HelpViewer help(dir.path());
    TaskDialogs dialogs(&help);
    MemoContext context{dialogs, help, dir.path() + QLatin1Char('/'), [](const QString &) { return nullptr; }};
    MemoForm window(context);
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        if (!window.openDocument(path))
            state.SkipWithError("the letter did not open");
        window.repaint();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.editor().document()->blockCount());
    }
    state.counters["MB"] = double(state.range(0));
}
BENCHMARK(BM_OpenLetter)->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same letters read into a document no editor shows.
void BM_ReadLetterAlone(benchmark::State &state)
{
    app();
    QTemporaryDir dir;
    const QString path = letterFile(dir, state.range(0));
    for (auto _ : state) {
        QTextDocument document;
        if (!loadLetter(path, document).ok)
            state.SkipWithError("the letter did not open");
        benchmark::DoNotOptimize(document.blockCount());
    }
    state.counters["MB"] = double(state.range(0));
}
BENCHMARK(BM_ReadLetterAlone)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
