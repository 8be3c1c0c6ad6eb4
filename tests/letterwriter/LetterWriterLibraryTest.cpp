// The built letter writer library, loaded by the main program's binding
// from the program folder and run in this process as the program runs it.
#include "core/LetterWriterBinding.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace envelopia::test {
namespace {

QWidget *letterWindowOnScreen()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == QStringLiteral("        Envelopia Penwright"))
            return w;
    }
    return nullptr;
}

TEST(LetterWriterLibrary, TheProgramsBindingOpensTheLetterWindowWithTheComposedLetter)
{
    // The library keeps its settings in the documents folder: a temporary one.
    TempFolder home;
    home.write(QStringLiteral("config/user-dirs.dirs"),
               "XDG_DOCUMENTS_DIR=\"" + home.path(QStringLiteral("Documents")).toUtf8() + "\"\n");
    QDir().mkpath(home.path(QStringLiteral("Documents/Envelopia")));
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path(QStringLiteral("config")).toLocal8Bit());
    const QString oldCurrent = QDir::currentPath();

    LetterWriterBinding binding;
    binding.load(QStringLiteral(ENVELOPIA_PROGRAM_DIR));
    ASSERT_TRUE(binding.loaded()) << qPrintable(binding.chosenLibrary());
    EXPECT_TRUE(binding.chosenLibrary().endsWith(QStringLiteral("/libpenwright.so")));
    LetterRequest request;
    request.returnLines = {QStringLiteral("Ann Sender"), QStringLiteral("1 Main St")};
    request.deliveryLines = {QStringLiteral("Bob Receiver"), QStringLiteral("2 Side St")};
    request.text = QStringLiteral("bob@example.org");
    ASSERT_TRUE(binding.run(request));

    QWidget *window = letterWindowOnScreen();
    ASSERT_NE(window, nullptr);
    const QTextEdit *editor = window->findChild<QTextEdit *>();
    ASSERT_NE(editor, nullptr);
    const QStringList lines = editor->toPlainText().split(u'\n');
    EXPECT_EQ(lines.value(0), QStringLiteral("Ann Sender"));
    EXPECT_EQ(lines.value(1), QStringLiteral("1 Main St"));
    EXPECT_EQ(lines.value(5), QStringLiteral("Bob Receiver"));
    EXPECT_EQ(QDir::currentPath(), home.path(QStringLiteral("Documents/Envelopia")));

    // A second call brings the same window forward.
    ASSERT_TRUE(binding.run(LetterRequest{}));
    EXPECT_EQ(letterWindowOnScreen(), window);
    EXPECT_EQ(editor->toPlainText().split(u'\n').value(5), QStringLiteral("Bob Receiver"));

    // Untouched, it closes without a question and is gone.
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(letterWindowOnScreen(), nullptr);
    QDir::setCurrent(oldCurrent);
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

} // namespace
} // namespace envelopia::test
